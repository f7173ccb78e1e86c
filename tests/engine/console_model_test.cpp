// The console model fails the running test on a control name the layout does
// not have, for reads and writes alike, and creates nothing for it.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "console_model.h"
#include "engine/virtual_runtime.h"

namespace lumo {
namespace {

TEST(ConsoleModel, UnknownControlNameFailsTheTest) {
  VirtualRuntime runtime;
  ConsoleModel console(runtime);
  EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(console.IsChecked("选择框99")), "选择框99");
  EXPECT_NONFATAL_FAILURE(console.SetChecked("选择框99", true), "选择框99");
  EXPECT_NONFATAL_FAILURE(EXPECT_EQ(console.ComboIndex("组合框99"), -1), "组合框99");
  EXPECT_NONFATAL_FAILURE(console.SetComboIndex("组合框99", 1), "组合框99");
  EXPECT_NONFATAL_FAILURE(console.SetText("编辑框99", "7"), "编辑框99");
  EXPECT_NONFATAL_FAILURE(EXPECT_EQ(console.Text("编辑框99"), ""), "编辑框99");
  // Known names answer their layout defaults without a failure.
  EXPECT_TRUE(console.IsChecked("选择框17"));
  EXPECT_EQ(console.Text("编辑框13"), "12");
  EXPECT_EQ(console.ComboIndex("组合框7"), 0);
}

}  // namespace
}  // namespace lumo
