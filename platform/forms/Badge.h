#pragma once
// A pass key naming its one caller: a method that takes Badge<T> can be
// called only from T's own code, because only T can make one, and none can
// be kept or handed on (it cannot be copied or moved).  The signature
// says who may call, and nothing else of the callee opens up (as a friend
// declaration would open all of it).
//
//   void SetCapture(Badge<Button>, Control* c);   // Button's code: SetCapture({}, this)

namespace platform {

template <class T>
class Badge {
    friend T;
    Badge() {}

public:
    Badge(const Badge&) = delete;
    Badge(Badge&&) = delete;
    Badge& operator=(const Badge&) = delete;
    Badge& operator=(Badge&&) = delete;
};

}  // namespace platform
