/*
 * An interface for a storage whose whole content can be emptied through clear.
 */
#pragma once

namespace vimble {

class Storage {
public:
    virtual ~Storage() = default;
    virtual void clear() = 0;
};

} // namespace vimble
