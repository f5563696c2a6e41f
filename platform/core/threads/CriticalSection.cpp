/*
 * Implements the critical-section calls by placing a recursive mutex, an owner id and a depth
 * inside the caller's CRITICAL_SECTION storage. Initialize builds that state with placement new
 * and stamps a mark. Every other call reaches the state only through that mark, so a section never
 * initialised, or already deleted, is ignored. Delete runs the destructor and clears the mark.
 */
#include "platform/threads.h"

#include <atomic>
#include <mutex>
#include <new>

namespace {

constexpr DWORD kInitializedMark = 0x43534543;

// What lives in the caller's CRITICAL_SECTION storage.
struct SectionState {
    std::recursive_mutex mutex;
    std::atomic<DWORD> owner{0};
    int depth = 0; // touched only by the owner
};

static_assert(sizeof(SectionState) <= sizeof(CRITICAL_SECTION::opaque), "CRITICAL_SECTION storage too small");
static_assert(alignof(SectionState) <= 8, "CRITICAL_SECTION storage alignment");

SectionState* stateOf(LPCRITICAL_SECTION section) {
    if (!section || section->initialized != kInitializedMark)
        return nullptr;
    return std::launder(reinterpret_cast<SectionState*>(section->opaque));
}

} // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION section) {
    if (!section)
        return;
    new (section->opaque) SectionState();
    section->initialized = kInitializedMark;
}

void EnterCriticalSection(LPCRITICAL_SECTION section) {
    SectionState* state = stateOf(section);
    if (!state)
        return;
    state->mutex.lock();
    state->owner = GetCurrentThreadId();
    ++state->depth;
}

void LeaveCriticalSection(LPCRITICAL_SECTION section) {
    SectionState* state = stateOf(section);
    // A Leave from a thread that does not own the section returns without unlocking.
    if (!state || state->owner != GetCurrentThreadId())
        return;
    if (--state->depth == 0)
        state->owner = 0;
    state->mutex.unlock();
}

void DeleteCriticalSection(LPCRITICAL_SECTION section) {
    SectionState* state = stateOf(section);
    if (!state)
        return;
    section->initialized = 0;
    state->~SectionState();
}
