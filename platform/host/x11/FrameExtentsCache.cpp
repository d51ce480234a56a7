/*
 * Remembers frames twice: by window, and by kind of window in a list ordered by when each was
 * learnt. Learn writes both, and Of falls back from the first to the second, so a new window can
 * borrow the frame of one like it. SetMapped keeps the state by which Learn refuses frames for a
 * withdrawn window.
 */
#include "platform/host/x11/FrameExtentsCache.h"

#include <algorithm>

namespace platform::x11 {

void FrameExtentsCache::Add(WindowHandle w, const FrameKind& kind) { windows_[w] = Entry{kind, std::nullopt}; }

// byKind_ keeps what the window taught, so later windows of its kind still get a frame.
void FrameExtentsCache::Forget(WindowHandle w) { windows_.erase(w); }

void FrameExtentsCache::Learn(WindowHandle w, const FrameExtents& frame) {
    const auto it = windows_.find(w);
    if (it == windows_.end() || Withdrawn(w) || it->second.frame == frame) return;
    it->second.frame = frame;
    const FrameKind kind = it->second.kind;
    // Taking the kind's old entry out before appending keeps one entry a kind, with the newest at
    // the back, where Latest looks.
    byKind_.erase(std::remove_if(byKind_.begin(), byKind_.end(), [&](const Announced& a) { return a.kind == kind; }),
                  byKind_.end());
    byKind_.push_back(Announced{kind, frame});
}

void FrameExtentsCache::SetMapped(WindowHandle w, bool mapped) {
    const auto it = windows_.find(w);
    if (it == windows_.end()) return;
    it->second.mapped = mapped;
    if (mapped) it->second.shownBefore = true;
}

bool FrameExtentsCache::Withdrawn(WindowHandle w) const {
    const auto it = windows_.find(w);
    // A window not yet shown does not count, so an estimate that comes before its first mapping is
    // learnt.
    return it != windows_.end() && !it->second.mapped && it->second.shownBefore;
}

bool FrameExtentsCache::Known(WindowHandle w) const {
    const auto it = windows_.find(w);
    return it != windows_.end() && it->second.frame.has_value();
}

std::optional<FrameExtents> FrameExtentsCache::Of(WindowHandle w) const {
    const auto it = windows_.find(w);
    if (it == windows_.end()) return std::nullopt;
    if (it->second.frame) return it->second.frame;
    for (const Announced& a : byKind_) {
        if (a.kind == it->second.kind) return a.frame;
    }
    return std::nullopt;
}

std::optional<FrameKind> FrameExtentsCache::KindOf(WindowHandle w) const {
    const auto it = windows_.find(w);
    if (it == windows_.end()) return std::nullopt;
    return it->second.kind;
}

std::optional<FrameExtents> FrameExtentsCache::Latest() const {
    if (byKind_.empty()) return std::nullopt;
    return byKind_.back().frame;
}

}  // namespace platform::x11
