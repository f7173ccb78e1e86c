// The console's controls by their control names ("选择框19", "组合框7",
// "编辑框14", "单选框6", "标签25", "按钮1"), from any thread. Only the
// console's own floor reads and writes controls by name: the options that
// the engine and the routines read are mapped from them here (console/
// console_options.h), as are the settings file's keys.
#pragma once

#include <string>

namespace lumo {

class ControlAccess {
 public:
  virtual ~ControlAccess() = default;
  virtual bool IsChecked(const std::string& control) = 0;
  virtual int ComboIndex(const std::string& control) = 0;
  virtual std::string Text(const std::string& control) = 0;
  virtual void SetText(const std::string& control, const std::string& text) = 0;
};

}  // namespace lumo
