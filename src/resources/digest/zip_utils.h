// Stepwise unzip: one archive entry per step, with begin, progress, complete
// and failure callbacks. MoveNext is the step-routine protocol the worker
// driver advances (true while the routine goes on); it can also be stepped by
// hand. An archive of N entries takes N + 1 steps.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/codec/zip_reader.h"

class ZipUtils {
 public:
  using IntAction = std::function<void(int)>;
  using Action = std::function<void()>;

  class UnzipRoutine {
   public:
    UnzipRoutine(std::string zip_file, std::string dest_dir, IntAction begin, IntAction progress, Action complete,
                 Action failure);

    bool MoveNext();
    bool Ended() const { return state_ == State::Ended; }
    // Why the routine ended without either closing callback (an archive that
    // cannot be read, an entry that cannot be written); empty otherwise.
    const std::string& Error() const { return error_; }

   private:
    enum class State { NotStarted, Walking, Ended };
    enum class Outcome { Done, Refused, Failed };

    bool StepEntries();
    Outcome HandleEntry(std::size_t index);
    void OnBegin(int count);
    void OnComplete();
    void OnFailure();
    void EndWithError(std::string why);
    std::string Paths() const { return zip_file_ + " " + dest_dir_; }

    std::string zip_file_;
    std::string dest_dir_;
    IntAction begin_;
    IntAction progress_;
    Action complete_;
    Action failure_;
    int count_ = 0;
    std::size_t next_ = 0;
    State state_ = State::NotStarted;
    std::unique_ptr<engine::ZipReader> reader_;
    std::string error_;
  };

  // Nothing happens until the routine is stepped; any callback may be empty.
  static std::shared_ptr<UnzipRoutine> UnzipAsync(std::string zipFile, std::string destDir, IntAction begin = {},
                                                  IntAction progress = {}, Action complete = {}, Action failure = {});
};
