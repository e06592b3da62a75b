#include "scripting/engine/MemoryMeter.h"

#include "scripting/engine/Limits.h"

#include <limits>
#include <new>
#include <unordered_map>

namespace vd::script {

namespace {

constexpr qint64 Unlimited = std::numeric_limits<qint64>::max();

struct SharedText {
  qint64 bytes = 0;
  qint64 holders = 0;
};

// Made on first use and never deleted: values may be freed after this
// thread's own destructors have run.
thread_local std::unordered_map<const QChar*, SharedText>* sharedTextsOfThread = nullptr;

std::unordered_map<const QChar*, SharedText>& sharedTexts() {
  if (!sharedTextsOfThread) sharedTextsOfThread = new std::unordered_map<const QChar*, SharedText>();
  return *sharedTextsOfThread;
}

}  // namespace

void MemoryMeter::require(qint64 bytes) {
  if (used_ + bytes <= ceiling_) return;
  ranOut();
  Limits::outOfMemory();
}

void MemoryMeter::ranOut() noexcept {
  ceiling_ += grace_;
  grace_ = 0;
}

void MemoryMeter::holdSharedText(const QString& text) noexcept {
  if (text.capacity() == 0) return;  // literal text, in no allocation of ours
  try {
    SharedText& shared = sharedTexts()[text.constData()];
    if (shared.holders++ == 0) {
      shared.bytes = textBytes(text);
      used_ += shared.bytes;
    }
  } catch (const std::bad_alloc&) {
    // left uncounted; dropText finds no entry for it either
  }
}

void MemoryMeter::dropSharedText(const QString& text) noexcept {
  if (text.capacity() == 0) return;
  auto& texts = sharedTexts();
  const auto it = texts.find(text.constData());
  if (it == texts.end()) return;
  if (--it->second.holders == 0) {
    used_ -= it->second.bytes;
    texts.erase(it);
  }
}

MemoryMeter::Run::Run(qint64 limit) : savedCeiling_(ceiling_), savedGrace_(grace_) {
  if (limit <= 0) return;  // no limit of its own
  limit = qMin(limit, Unlimited / 4);
  if (used_ + limit < ceiling_) {
    ceiling_ = used_ + limit;
    grace_ = limit / 8;
  }
}

MemoryMeter::Run::~Run() {
  ceiling_ = savedCeiling_;
  grace_ = savedGrace_;
}

}  // namespace vd::script
