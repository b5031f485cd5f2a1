// specline-host render: exchange files drawn together as one SVG picture.
#pragma once

#include <filesystem>
#include <vector>

#include "scene/scene.h"

namespace host {

// The first file is the request: its entities grey, its picked points marked and numbered.
// Every later file is a reply, drawn in a colour of its own.
drawing::Scene SceneOfExchangeFiles(const std::vector<std::filesystem::path>& files);

void RenderCommand(const std::vector<std::filesystem::path>& files,
                   const std::filesystem::path& picture);

}  // namespace host
