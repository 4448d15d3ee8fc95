#include "platform/core/Routine.h"

#include <cstdint>
#include <new>

namespace engine {
namespace {
std::size_t gLiveFrameBytes = 0;  // the engine runs on one thread

// Routine frames are small and come and go by the thousand. They are cut from big blocks in
// 16-byte size classes (up to 1 KiB) and freed ones are kept on a list per class, handed out
// again oldest first: routines that wait alike then resume in the order their frames lie in
// memory, which the processor reads ahead of the resumes. Blocks start on a cache line, so a
// frame of 64 bytes or less takes exactly one.
constexpr std::size_t kClassBytes = 16;
constexpr std::size_t kClasses = 64;
constexpr std::size_t kBlockBytes = std::size_t{64} * 1024;
struct FreeFrame {
    FreeFrame* next;
};
struct FreeList {
    FreeFrame* head = nullptr;
    FreeFrame* tail = nullptr;
};
FreeList gFreeFrames[kClasses];
// The block being cut, and what is left of it. Every block starts with a link to the one cut
// before it, so that all of them stay in reach for the life of the program.
struct Block {
    Block* previous;
};
Block* gLastBlock = nullptr;
char* gBlockRest = nullptr;
std::size_t gBlockLeft = 0;

std::size_t ClassOf(std::size_t size) { return (size + kClassBytes - 1) / kClassBytes - 1; }

void* Cut(std::size_t bytes) {
    // A frame of a cache line or less never straddles two.
    if (bytes <= 64) {
        const std::size_t misalign = reinterpret_cast<std::uintptr_t>(gBlockRest) % 64;
        const std::size_t skip = misalign && misalign + bytes > 64 ? 64 - misalign : 0;
        if (skip + bytes <= gBlockLeft) {
            gBlockRest += skip;
            gBlockLeft -= skip;
        } else {
            gBlockLeft = 0;
        }
    }
    if (bytes > gBlockLeft) {
        // The rest of the old block is too small for this class; it stays unused.
        auto* block = static_cast<Block*>(::operator new (kBlockBytes, std::align_val_t{64}));
        block->previous = gLastBlock;
        gLastBlock = block;
        gBlockRest = reinterpret_cast<char*>(block) + 64;
        gBlockLeft = kBlockBytes - 64;
    }
    void* frame = gBlockRest;
    gBlockRest += bytes;
    gBlockLeft -= bytes;
    return frame;
}
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    gLiveFrameBytes += size;
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    FreeList& list = gFreeFrames[c];
    if (FreeFrame* frame = list.head) {
        list.head = frame->next;
        if (!list.head) list.tail = nullptr;
        return frame;
    }
    return Cut((c + 1) * kClassBytes);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    gLiveFrameBytes -= size;
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(frame);  // unsized: clang leaves sized deallocation off by default
        return;
    }
    auto* free = static_cast<FreeFrame*>(frame);
    free->next = nullptr;
    FreeList& list = gFreeFrames[c];
    if (list.tail)
        list.tail->next = free;
    else
        list.head = free;
    list.tail = free;
}

std::size_t Routine::liveFrameBytes() { return gLiveFrameBytes; }

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

}  // namespace engine
