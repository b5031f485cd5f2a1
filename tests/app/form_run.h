// TForm1 run in this process as the program "specline" in a scratch folder that stands for the
// program's folder; dialog mode gets a scripted window instead of the real dialog.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/Unit1.h"
#include "tests/app/scripted_window.h"
#include "tests/common/test_files.h"

namespace form_run {

// A file of the test data for the program (tests/data/app).
inline std::string Data(const char* name) {
  return specline_test::ReadBytes(std::filesystem::path(SPECLINE_TEST_DATA) / "app" / name);
}

class FormRun : public ::testing::Test {
 protected:
  // Runs TForm1 in the scratch folder. In dialog mode the window is a scripted one that plays
  // `script`; batch runs must not ask for it. With `beforeClose` set, it runs when the window
  // closes, before the close handler, in a batch run too (whose window is then a scripted one
  // as well, without a display like the real one).
  void Run(std::vector<std::u16string> args, ScriptedWindow::Script script = nullptr,
           std::set<std::u16string> missing = {}) {
    dialogRequested = false;
    THeadlessWindowFactory headless;
    if (beforeClose) {
      headless = [this](dialog::WindowEvents& events) {
        auto window = std::make_unique<ScriptedWindow>(events, nullptr);
        window->beforeClose = beforeClose;
        return window;
      };
    }
    form = std::make_unique<TForm1>(
        (folder.path() / "specline").u16string(), std::move(args),
        [&, script, missing](dialog::WindowEvents& events, std::u16string_view caption) {
          dialogRequested = true;
          dialogCaption = std::u16string(caption);
          auto window = std::make_unique<ScriptedWindow>(events, script, missing);
          window->beforeClose = beforeClose;
          dialog = window.get();
          return window;
        },
        std::move(headless));
    form->Run();
  }

  specline_test::TestFolder folder;
  std::filesystem::path exchange = folder / "JWC_TEMP.TXT";
  std::filesystem::path settings = folder / "specline.dat";

  std::function<void()> beforeClose;
  std::unique_ptr<TForm1> form;
  bool dialogRequested = false;
  std::u16string dialogCaption;
  ScriptedWindow* dialog = nullptr;  // valid while `form` lives
};

}  // namespace form_run
