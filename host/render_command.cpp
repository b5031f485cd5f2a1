#include "host/render_command.h"

#include "exchange/JwwGaibu.h"
#include "host/exchange_files.h"
#include "host/file_bytes.h"
#include "host/scene_names.h"
#include "host/svg_picture.h"

namespace host {

Scene SceneOfExchangeFiles(const std::vector<std::filesystem::path>& files) {
  Scene scene;
  for (size_t i = 0; i < files.size(); ++i) {
    const auto data = LoadExchangeFile(files[i]);
    DrawingLook look;
    if (i == 0) {
      look.tone = Tone::Request;
      look.pickedPoints = true;
    } else {
      look.tone = Tone::Reply;
      look.series = static_cast<int>(i - 1);
    }
    AddExchangeDrawing(scene, *data, look);
  }
  return scene;
}

void RenderCommand(const std::vector<std::filesystem::path>& files,
                   const std::filesystem::path& picture) {
  const Scene scene = SceneOfExchangeFiles(files);
  WriteFileBytes(picture, RenderPicture(scene));
}

}  // namespace host
