#include "gamewindow/game_window.h"

namespace lumo {

const char* const kFlashChain[kChainLength] = {
    "_New_ActiveWnd",
    "ActiveXWnd",
    "Shell Embedding",
    "Shell DocObject View",
    "Internet Explorer_Server",
    "MacromediaFlashPlayerActiveX",
};
const char* const kChromiumChain[kChainLength] = {
    "LumoChromeView",
    "CefBrowserWindow",
    "Chrome_WidgetWin_0",
    "Chrome_RenderWidgetHostHWND",
    "WrapperNativeWindowClass",
    "NativeWindowClass",
};

const char* const* ChainClasses(GameChain chain) {
  return chain == GameChain::Flash ? kFlashChain : kChromiumChain;
}

bool GameWindowSizeAccepted(const WindowBox& box) {
  return box.width >= kMinGameWidth && box.height >= kMinGameHeight;
}

bool NeedsNarrowLayoutWarning(const WindowBox& box) { return box.width <= kNarrowGameWidth; }

const char* const kNarrowLayoutWarning =
    "警告：     您游戏的尺寸不符合挂机要求，请关闭游戏左边的文字栏重新激活辅助";
const char* const kRepeatedSearchReminder =
    "]Lumo游戏浏览器提示您：请进入游戏使用辅助功能，不要重复获取游戏窗口哦！";

std::string GameWidthMessage(GameChain chain, int32_t width) {
  return std::string(chain == GameChain::Flash ? "]游戏窗口宽为：" : "]双核浏览器游戏窗口宽为：") +
         std::to_string(width);
}

std::string GameHeightMessage(GameChain chain, int32_t height) {
  return std::string(chain == GameChain::Flash ? "]游戏窗口高为：" : "]双核浏览器游戏窗口高为：") +
         std::to_string(height);
}

const char* const kSearchTitle = "Lumo游戏浏览器Oriel辅助正在寻找游戏";

int NextSearchCount(int count) { return (count + 1) % 8; }

std::string SearchTitle(int count) { return kSearchTitle + std::string(count, '>'); }

}  // namespace lumo
