#include "console/report_page.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace lumo {

const char* const kReportFolder = "reports";
const char* const kReportFailedLine = "]报告保存失败：reports文件夹无法写入";

namespace {

constexpr int32_t kDaySeconds = 86400;

std::string Format(const char* format, double a, double b = 0, double c = 0, double d = 0) {
  char text[128];
  std::snprintf(text, sizeof text, format, a, b, c, d);
  return text;
}

std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string Clock(int32_t second) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", second / 3600, second / 60 % 60, second % 60);
  return text;
}

std::string Duration(int32_t seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return text;
}

std::string DateText(int32_t date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date / 10000, date / 100 % 100, date % 100);
  return text;
}

// An open span: where it began, or -1.
struct Open {
  int32_t from = -1;
  void Start(int32_t t) {
    if (from < 0) from = t;
  }
  void End(int32_t t, std::vector<Span>& spans) {
    if (from < 0) return;
    if (t > from) spans.emplace_back(from, t);
    from = -1;
  }
};

}  // namespace

std::string ReportFileName(int32_t date) {
  char text[32];
  std::snprintf(text, sizeof text, "%08d.html", date);
  return text;
}

std::string ReportStopMessage(int32_t date) {
  return std::string("]今日报告：") + kReportFolder + "\\" + ReportFileName(date);
}

std::vector<std::string> ReportFilesToRemove(std::vector<std::string> fileNames, size_t cap) {
  fileNames.erase(std::remove_if(fileNames.begin(), fileNames.end(),
                                 [](const std::string& name) {
                                   if (name.size() != 13 || name.compare(8, 5, ".html") != 0)
                                     return true;
                                   for (size_t i = 0; i < 8; ++i)
                                     if (!std::isdigit(static_cast<unsigned char>(name[i])))
                                       return true;
                                   return false;
                                 }),
                  fileNames.end());
  if (fileNames.size() <= cap) return {};
  std::sort(fileNames.begin(), fileNames.end());
  fileNames.resize(fileNames.size() - cap);
  return fileNames;
}

DaySummary SummarizeDay(int32_t date, int32_t endSecond, const std::vector<JournalEvent>& events,
                        const DaySteps& steps, const std::vector<std::string>& taskNames) {
  DaySummary day;
  day.date = date;
  const int taskCount = static_cast<int>(taskNames.size());
  for (int i = 0; i < taskCount; ++i) {
    TaskDay task;
    task.name = taskNames[static_cast<size_t>(i)];
    if (steps.date == date && i < kJournalTasks) {
      task.steps = steps.calls[i];
      task.skipped = steps.skips[i];
    }
    day.tasks.push_back(task);
  }
  endSecond = std::min(std::max(endSecond, 0), kDaySeconds);

  int active = -1;
  int32_t activeFrom = 0;
  Open captcha, fight, lost;
  auto endBand = [&](int32_t t) {
    if (active >= 0 && active < taskCount && t > activeFrom)
      day.tasks[static_cast<size_t>(active)].bands.emplace_back(activeFrom, t);
    active = -1;
  };
  for (const JournalEvent& e : events) {
    if (e.date > date) break;
    const bool today = e.date == date;
    // What happened before the day only sets the state at midnight.
    const int32_t t = today ? std::min(e.second, endSecond) : 0;
    if (today && e.second > endSecond) break;
    switch (e.kind) {
      case JournalKind::kEntered:
        endBand(t);
        active = e.task;
        activeFrom = t;
        if (today && e.ticked && e.task >= 0 && e.task < taskCount)
          ++day.tasks[static_cast<size_t>(e.task)].laps;
        break;
      case JournalKind::kRunStopped:
        endBand(t);
        fight.End(t, day.fights);
        captcha.End(t, day.captchas);
        break;
      case JournalKind::kGiveUp:
        if (!today) break;
        if (e.task >= 0 && e.task < taskCount) ++day.tasks[static_cast<size_t>(e.task)].giveUps;
        {
          GiveUpMark mark;
          mark.second = t;
          mark.task = e.task;
          mark.key = e.label;
          if (e.ticked) {
            char prefix[32];
            std::snprintf(prefix, sizeof prefix, "%08d-%02d%02d%02d-", date, t / 3600,
                          t / 60 % 60, t % 60);
            mark.snapshot = prefix + mark.key;
          }
          day.giveUps.push_back(mark);
        }
        break;
      case JournalKind::kCaptchaRaised: captcha.Start(t); break;
      case JournalKind::kCaptchaGone: captcha.End(t, day.captchas); break;
      case JournalKind::kParked: fight.Start(t); break;
      case JournalKind::kReleased: fight.End(t, day.fights); break;
      case JournalKind::kWindowLost: lost.Start(t); break;
      case JournalKind::kWindowFound: lost.End(t, day.windowLost); break;
    }
  }
  endBand(endSecond);
  captcha.End(endSecond, day.captchas);
  fight.End(endSecond, day.fights);
  lost.End(endSecond, day.windowLost);
  for (TaskDay& task : day.tasks)
    for (const Span& band : task.bands) task.activeSeconds += band.second - band.first;
  return day;
}

namespace {

// The timeline's geometry: a name column, then 24 hours.
constexpr int kNameWidth = 120;
constexpr int kAxisWidth = 840;
constexpr int kRowHeight = 18;

double X(int32_t second) { return kNameWidth + kAxisWidth * (second / double(kDaySeconds)); }

void Axis(std::string& out, int height) {
  for (int hour = 0; hour <= 24; hour += 2) {
    const double x = X(hour * 3600);
    out += Format("<line x1=\"%.1f\" y1=\"0\" x2=\"%.1f\" y2=\"%.0f\" class=\"grid\"/>", x, x,
                  height);
    out += Format("<text x=\"%.1f\" y=\"%.0f\" class=\"hour\">%.0f</text>", x, height + 12.0,
                  hour);
  }
}

void Row(std::string& out, int row, const std::string& name) {
  out += Format("<text x=\"4\" y=\"%.0f\" class=\"name\">", row * kRowHeight + 13.0) +
         Escape(name) + "</text>";
}

void Spans(std::string& out, int row, const std::vector<Span>& spans, const char* cssClass,
           const char* tip) {
  for (const Span& s : spans) {
    const double width = std::max(X(s.second) - X(s.first), 2.0);
    out += Format("<rect x=\"%.1f\" y=\"%.0f\" width=\"%.1f\" height=\"%.0f\" class=\"",
                  X(s.first), row * kRowHeight + 3.0, width, kRowHeight - 6.0) +
           cssClass + "\"><title>" + tip + " " + Clock(s.first) + "–" + Clock(s.second) +
           "</title></rect>";
  }
}

std::string TaskName(const DaySummary& day, int task) {
  return task >= 0 && task < static_cast<int>(day.tasks.size())
             ? day.tasks[static_cast<size_t>(task)].name
             : std::string("-");
}

// Internet Explorer before version 10 reads these conditional comments and
// skips the drawings, whose texts it would show loose; the tables follow.
const char* const kSkipInOldIe = "<!--[if !IE]><!-->";
const char* const kSkipInOldIeEnd = "<!--<![endif]-->\n";

void Timeline(std::string& out, const DaySummary& day) {
  const int rows = static_cast<int>(day.tasks.size()) + 4;
  const int height = rows * kRowHeight;
  out += Format("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"%.0f\" height=\"%.0f\" "
                "class=\"timeline\">",
                kNameWidth + kAxisWidth + 10.0, height + 16.0);
  Axis(out, height);
  int row = 0;
  for (const TaskDay& task : day.tasks) {
    Row(out, row, task.name);
    Spans(out, row, task.bands, "band", Escape(task.name).c_str());
    ++row;
  }
  Row(out, row, "放弃");
  for (const GiveUpMark& mark : day.giveUps) {
    const double x = X(mark.second);
    const double y = row * kRowHeight;
    std::string shape = Format("<polygon points=\"%.1f,%.0f %.1f,%.0f ", x, y + 15.0, x - 5.0,
                               y + 3.0) +
                        Format("%.1f,%.0f\" class=\"giveup\">", x + 5.0, y + 3.0) + "<title>" +
                        Clock(mark.second) + " " + Escape(TaskName(day, mark.task)) + " " +
                        Escape(mark.key) + "</title></polygon>";
    if (mark.snapshot.empty()) {
      out += shape;
    } else {
      const std::string href = "../snapshots/" + Escape(mark.snapshot) + ".png";
      out += "<a xlink:href=\"" + href + "\" href=\"" + href + "\">" + shape + "</a>";
    }
  }
  ++row;
  Row(out, row, "验证码");
  Spans(out, row, day.captchas, "captcha", "验证码");
  ++row;
  Row(out, row, "BOSS/多人竞技");
  Spans(out, row, day.fights, "fight", "BOSS/多人竞技");
  ++row;
  Row(out, row, "游戏窗口丢失");
  Spans(out, row, day.windowLost, "lost", "游戏窗口丢失");
  out += "</svg>\n";
}

void ResourcePlot(std::string& out, const std::vector<ResourceSample>& samples) {
  if (samples.empty()) return;
  double cpuTop = 1, memoryTop = 1;
  for (const ResourceSample& s : samples) {
    cpuTop = std::max(cpuTop, s.cpuPercent);
    memoryTop = std::max(memoryTop, s.memoryMb);
  }
  const double height = 80;
  out += Format("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
                "class=\"plot\">",
                kNameWidth + kAxisWidth + 10.0, height + 16);
  Axis(out, static_cast<int>(height));
  out += Format("<text x=\"4\" y=\"14\" class=\"cpu\">CPU ≤%.1f%%</text>", cpuTop);
  out += Format("<text x=\"4\" y=\"30\" class=\"mem\">内存 ≤%.1f MB</text>", memoryTop);
  std::string cpu, memory;
  for (const ResourceSample& s : samples) {
    cpu += Format("%.1f,%.1f ", X(s.second), height - height * s.cpuPercent / cpuTop);
    memory += Format("%.1f,%.1f ", X(s.second), height - height * s.memoryMb / memoryTop);
  }
  out += "<polyline points=\"" + cpu + "\" class=\"cpuline\"/>";
  out += "<polyline points=\"" + memory + "\" class=\"memline\"/>";
  out += "</svg>\n";
}

const char* const kStyle =
    "body{font-family:SimSun,\"宋体\",sans-serif;font-size:14px;margin:16px;color:#222}"
    "h1{font-size:20px}h2{font-size:16px;margin-top:24px}"
    "table{border-collapse:collapse;margin:8px 0}"
    "th,td{border:1px solid #999;padding:2px 8px;text-align:right}"
    "th{background:#e8e8e8}td.l,th.l{text-align:left}"
    ".grid{stroke:#ddd;stroke-width:1}.hour{font-size:10px;fill:#666;text-anchor:middle}"
    ".name{font-size:12px;fill:#222}.band{fill:#4a7fc1}.giveup{fill:#d33}"
    ".captcha{fill:#e0a020}.fight{fill:#8a4fc1}.lost{fill:#777}"
    ".cpu{font-size:11px;fill:#c33}.mem{font-size:11px;fill:#36a}"
    ".cpuline{fill:none;stroke:#c33;stroke-width:1.5}"
    ".memline{fill:none;stroke:#36a;stroke-width:1.5}";

void SpanTable(std::string& out, const char* title, const std::vector<Span>& spans) {
  out += std::string("<h2>") + title + "</h2>\n";
  if (spans.empty()) {
    out += "<p>无</p>\n";
    return;
  }
  out += "<table><tr><th>开始</th><th>结束</th><th>时长</th></tr>\n";
  for (const Span& s : spans)
    out += "<tr><td>" + Clock(s.first) + "</td><td>" + Clock(s.second) + "</td><td>" +
           Duration(s.second - s.first) + "</td></tr>\n";
  out += "</table>\n";
}

}  // namespace

std::string BuildReportPage(const DaySummary& day, const std::vector<ResourceSample>& samples) {
  const std::string date = DateText(day.date);
  std::string out;
  out.reserve(16384);
  out += "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n"
         "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n"
         "<title>Oriel辅助日报 " + date + "</title>\n<style type=\"text/css\">" + kStyle +
         "</style>\n</head>\n<body>\n<h1>Oriel辅助日报 " + date + "</h1>\n";

  int laps = 0, giveUps = 0;
  int64_t steps = 0;
  int32_t active = 0;
  for (const TaskDay& task : day.tasks) {
    laps += task.laps;
    steps += task.steps;
    giveUps += task.giveUps;
    active += task.activeSeconds;
  }
  out += "<h2>全天合计</h2>\n<table id=\"totals\"><tr><th>进入任务</th><th>步骤调用</th>"
         "<th>放弃</th><th>运行时间</th><th>验证码</th><th>BOSS/多人竞技</th>"
         "<th>游戏窗口丢失</th></tr>\n<tr><td>" +
         std::to_string(laps) + "</td><td>" + std::to_string(steps) + "</td><td>" +
         std::to_string(giveUps) + "</td><td>" + Duration(active) + "</td><td>" +
         std::to_string(day.captchas.size()) + "</td><td>" + std::to_string(day.fights.size()) +
         "</td><td>" + std::to_string(day.windowLost.size()) + "</td></tr>\n</table>\n";

  out += "<h2>时间线</h2>\n<!--[if IE]><p>这个浏览器画不出时间线，请看下面的表格。</p><![endif]-->\n";
  out += kSkipInOldIe;
  Timeline(out, day);
  out += kSkipInOldIeEnd;

  out += "<h2>各任务</h2>\n<table id=\"tasks\"><tr><th class=\"l\">任务</th><th>进入次数</th>"
         "<th>步骤调用</th><th>放弃</th><th>运行时间</th><th>跳过</th></tr>\n";
  for (const TaskDay& task : day.tasks)
    out += "<tr><td class=\"l\">" + Escape(task.name) + "</td><td>" + std::to_string(task.laps) +
           "</td><td>" + std::to_string(task.steps) + "</td><td>" +
           std::to_string(task.giveUps) + "</td><td>" + Duration(task.activeSeconds) +
           "</td><td>" + std::to_string(task.skipped) + "</td></tr>\n";
  out += "</table>\n";

  out += "<h2>放弃</h2>\n";
  if (day.giveUps.empty()) {
    out += "<p>无</p>\n";
  } else {
    out += "<table id=\"giveups\"><tr><th>时间</th><th class=\"l\">任务</th>"
           "<th class=\"l\">原因</th><th class=\"l\">截图与日志</th></tr>\n";
    for (const GiveUpMark& mark : day.giveUps) {
      std::string links = "-";
      if (!mark.snapshot.empty()) {
        const std::string base = "../snapshots/" + Escape(mark.snapshot);
        links = "<a href=\"" + base + ".png\">截图</a> <a href=\"" + base + ".txt\">日志</a>";
      }
      out += "<tr><td>" + Clock(mark.second) + "</td><td class=\"l\">" +
             Escape(TaskName(day, mark.task)) + "</td><td class=\"l\">" + Escape(mark.key) +
             "</td><td class=\"l\">" + links + "</td></tr>\n";
    }
    out += "</table>\n";
  }
  SpanTable(out, "验证码", day.captchas);
  SpanTable(out, "BOSS/多人竞技", day.fights);
  SpanTable(out, "游戏窗口丢失", day.windowLost);

  out += "<h2>辅助自身的CPU与内存</h2>\n";
  out += kSkipInOldIe;
  ResourcePlot(out, samples);
  out += kSkipInOldIeEnd;
  out += "<table id=\"resources\"><tr><th>时间</th><th>CPU</th><th>内存</th></tr>\n";
  for (const ResourceSample& s : samples)
    out += "<tr><td>" + Clock(s.second) + "</td><td>" + Format("%.1f%%", s.cpuPercent) +
           "</td><td>" + Format("%.1f MB", s.memoryMb) + "</td></tr>\n";
  out += "</table>\n</body>\n</html>\n";
  return out;
}

}  // namespace lumo
