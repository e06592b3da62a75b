#pragma once

#include <QString>
#include <QtGlobal>
#include <limits>

namespace vd::script {

// A rough count of the bytes script values hold on this thread: the items of
// arrays and records, text and the lines of string lists. While an engine
// runs, the count may grow by at most the engine's memory limit; beyond it
// the script gets EOutOfMemory instead of the process taking all memory.
class MemoryMeter {
 public:
  static qint64 used() { return used_; }
  static void add(qint64 bytes) noexcept { used_ += bytes; }
  static void remove(qint64 bytes) noexcept { used_ -= bytes; }
  // Throws EOutOfMemory when bytes more would take the running script past its limit.
  static void require(qint64 bytes);
  static bool exceeded() { return used_ > ceiling_; }
  // The run is out of memory: once per run the ceiling rises by an eighth of
  // the limit, so that handlers and finally blocks can report and clean up.
  static void ranOut() noexcept;

  // Text held by a value. Long text counts once however many values share it.
  static void holdText(const QString& text) noexcept {
    if (text.size() < SharedTextLength)
      used_ += textBytes(text);
    else
      holdSharedText(text);
  }
  static void dropText(const QString& text) noexcept {
    if (text.size() < SharedTextLength)
      used_ -= textBytes(text);
    else
      dropSharedText(text);
  }
  // The allocation of a text: its characters and the header before them.
  static qint64 textBytes(const QString& text) {
    return text.capacity() > 0 ? 2 * qint64(text.capacity()) + AllocationOverhead : 0;
  }
  // What the allocator and a shared buffer add to a heap block.
  static constexpr qint64 AllocationOverhead = 32;
  // From this length on, text is counted by its buffer rather than by each value that holds it.
  static constexpr qsizetype SharedTextLength = 1024;

  // The limit of one run, for as long as the run lasts. A run started from
  // inside another keeps the tighter of the two ceilings.
  class Run {
   public:
    explicit Run(qint64 limit);
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

   private:
    qint64 savedCeiling_;
    qint64 savedGrace_;
  };

 private:
  static void holdSharedText(const QString& text) noexcept;
  static void dropSharedText(const QString& text) noexcept;

  // defined here, with constant initial values, so that the check after every statement stays cheap
  static inline thread_local qint64 used_ = 0;
  static inline thread_local qint64 ceiling_ = std::numeric_limits<qint64>::max();
  static inline thread_local qint64 grace_ = 0;
};

}  // namespace vd::script
