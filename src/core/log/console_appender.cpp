/*
 * Turns records into terminal text on one background thread. Write queues the record and posts a
 * drain when none is under way; the drain hands batches to WriteBatch, which renders them into one
 * string and writes it in one go. Render also stores the current prompt and input, which it draws
 * again after ordinary lines. Those texts and the output target are shared with callers under
 * s_outputLock.
 */
#include "core/log/console_appender.h"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <future>
#include <thread>

#include "core/log/log_failure.h"
#include "core/log/log_queue.h"
#include "platform/codec/utf.h"

namespace {

// The console sink's pool: one worker thread that runs drain items in order
// and finishes what is queued before the process ends.
class LogPool {
 public:
  LogPool() : worker_([this] { Run(); }) {}
  ~LogPool() {
    {
      std::lock_guard guard(lock_);
      stop_ = true;
    }
    wake_.notify_one();
    worker_.join();
  }
  void Post(std::function<void()> item) {
    {
      std::lock_guard guard(lock_);
      items_.push_back(std::move(item));
    }
    wake_.notify_one();
  }

 private:
  void Run() {
    std::unique_lock guard(lock_);
    while (true) {
      wake_.wait(guard, [this] { return stop_ || !items_.empty(); });
      // Empty here means stop_ is set: the worker leaves only after the queue has run dry.
      if (items_.empty()) return;
      auto item = std::move(items_.front());
      items_.pop_front();
      // The item runs without the lock, so that other threads can post while it works.
      guard.unlock();
      item();
      guard.lock();
    }
  }

  std::mutex lock_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> items_;
  bool stop_ = false;
  // Declared last so that the lock, the condition and the queue exist before the thread starts
  // using them.
  std::thread worker_;
};

LogPool& Pool() {
  static LogPool pool;
  return pool;
}

LogQueue s_LogInfoQueue;
std::mutex s_LockLogInfoQueue;
// Touched only by the active drain (and read by Prompt/Input under the output lock).
std::string s_strInput;
std::string s_strDosPrompt;
std::mutex s_outputLock;
ConsoleAppender::Output s_output;

constexpr const char* kGray = "\x1b[37m";
constexpr const char* kGreen = "\x1b[92m";
constexpr const char* kWhite = "\x1b[97m";

struct LevelStyle {
  const char* tag;
  const char* colour;
};
// Indexed by the numeric value of LogMessageType, so the rows must keep the enum's order.
constexpr LevelStyle kStyles[11] = {
    {"[NONE]: ", kGray},          {"[STATUS]: ", kGreen},  {"[SQL]: ", "\x1b[95m"},     {"[DEBUG]: ", "\x1b[94m"},
    {"[INFO]: ", kGreen},         {"[NOTICE]: ", "\x1b[93m"}, {"[WARNING]: ", "\x1b[96m"}, {"[ERROR]: ", "\x1b[91m"},
    {"[FATAL ERROR]: ", "\x1b[91m"}, {"[HACK]: ", "\x1b[91m"}, {"[LOAD]: ", "\x1b[91m"},
};

// The console measures its line in UTF-16 code units.
long Utf16Length(std::string_view text) { return static_cast<long>(engine::Utf16Length(text)); }

// With prompt "> " and input "st", an MSG_INFO "ok" becomes a carriage return, the tag, "ok", two
// blanks and two backspaces (2 + 2 - 2) to wipe what the old line left, a blank and a newline,
// then "> st" drawn again.
void Render(std::string& out, const LogInfo& info) {
  // Fetched before anything is appended, so a throw here leaves no half-drawn line in the batch.
  const std::string text = info.Message();
  const auto level = static_cast<int>(info.MessageFlag());
  out += '\r';
  if (level >= 0 && level <= 10) {
    out += kStyles[level].colour;
    out += kStyles[level].tag;
    out += kGray;
  } else if (info.MessageFlag() == LogMessageType::MSG_INPUT) {
    if (!s_strDosPrompt.empty()) {
      out += kGreen;
      out += s_strDosPrompt;
    }
    out += kWhite;
    s_strInput = text;
  } else if (info.MessageFlag() == LogMessageType::MSG_DOS_PROMPT) {
    out += kGreen;
    s_strDosPrompt = text;
  } else {
    out += kGray;
  }
  out += text;
  if (info.MessageFlag() != LogMessageType::MSG_DOS_PROMPT) {
    const long fill = Utf16Length(s_strDosPrompt) + Utf16Length(s_strInput) - Utf16Length(text);
    if (fill >= 1) {
      out.append(static_cast<size_t>(fill), ' ');
      out.append(static_cast<size_t>(fill), '\b');
    }
  }
  // These leave the line open: the next record's carriage return draws over it.
  if (info.MessageFlag() == LogMessageType::MSG_LOAD || info.MessageFlag() == LogMessageType::MSG_INPUT) return;
  if (info.MessageFlag() != LogMessageType::MSG_DOS_PROMPT) {
    out += " \n";
    if (!s_strDosPrompt.empty()) {
      out += kGreen;
      out += s_strDosPrompt;
    }
  }
  if (!s_strInput.empty()) {
    out += kWhite;
    out += s_strInput;
  }
}

void WriteBatch(const std::vector<LogInfo>& batch) {
  // Held through the output call too, so an Output must not call SetOutput, Prompt or Input: the
  // lock is not recursive.
  std::lock_guard guard(s_outputLock);
  std::string out;
  for (const auto& info : batch) {
    try {
      Render(out, info);
    } catch (const std::exception& e) {
      // A pool thread has no caller to hand this to; the record is reported and skipped.
      ReportLogFailure("ConsoleAppender: " + LogArg::ErrorText(e) + "\n");
    }
  }
  if (s_output) {
    s_output(out);
  } else {
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
  }
}

}  // namespace

void ConsoleAppender::Write(LogInfo info) {
  if (info.MessageFlag() < Level()) return;
  if (!EnqueueLogRecord(s_LockLogInfoQueue, s_LogInfoQueue, std::move(info))) return;
  Pool().Post([] { DrainLogQueue(s_LockLogInfoQueue, s_LogInfoQueue, WriteBatch); });
}

void ConsoleAppender::SetOutput(Output output) {
  std::lock_guard guard(s_outputLock);
  s_output = std::move(output);
}

void ConsoleAppender::Flush() {
  std::promise<void> done;
  // The single worker runs items in order, so this marker comes after the drains already posted.
  // Called on the worker itself, for example from an Output, Flush would wait forever.
  Pool().Post([&done] { done.set_value(); });
  done.get_future().wait();
}

std::string ConsoleAppender::Prompt() {
  std::lock_guard guard(s_outputLock);
  return s_strDosPrompt;
}

std::string ConsoleAppender::Input() {
  std::lock_guard guard(s_outputLock);
  return s_strInput;
}
