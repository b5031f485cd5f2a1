/*
 * Loads each exchange file and adds its drawing to one scene. The first file is drawn in the
 * request tone with picked points. Each later file is drawn in the reply tone with its own series:
 * files[1] gets series 0, files[2] gets series 1. RenderCommand renders that scene as SVG bytes
 * and writes them to the picture path.
 */
#include "host/render_command.h"

#include "exchange/JwwGaibu.h"
#include "host/exchange_files.h"
#include "host/file_bytes.h"
#include "host/svg_picture.h"
#include "scene/scene_from_exchange.h"

namespace host {

drawing::Scene SceneOfExchangeFiles(const std::vector<std::filesystem::path>& files) {
  drawing::Scene scene;
  for (size_t i = 0; i < files.size(); ++i) {
    const auto data = LoadExchangeFile(files[i]);
    drawing::DrawingLook look;
    if (i == 0) {
      look.tone = drawing::Tone::Request;
      look.pickedPoints = true;
    } else {
      look.tone = drawing::Tone::Reply;
      look.series = static_cast<int>(i - 1);
    }
    drawing::AddExchangeDrawing(scene, *data, look);
  }
  return scene;
}

void RenderCommand(const std::vector<std::filesystem::path>& files,
                   const std::filesystem::path& picture) {
  const drawing::Scene scene = SceneOfExchangeFiles(files);
  WriteFileBytes(picture, RenderPicture(scene));
}

}  // namespace host
