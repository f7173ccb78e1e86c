// The console's controls by their control names ("选择框19", "组合框7",
// "编辑框14", "单选框6", "标签25", "按钮1"), from any thread, for the
// console's own handlers and for tests. The engine and the routines read the
// options model instead (console/options_model.h), which binds each option
// to its control once.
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
