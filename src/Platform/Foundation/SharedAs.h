#pragma once

#include <memory>

namespace vimble {

/// `object` as one of the interfaces it adopts, owned along with it: a delegate handed out this
/// way keeps the whole object alive, as the `shared_ptr` it came from does.
template <class Interface, class Object>
std::shared_ptr<Interface> sharedAs(Object& object)
{
    return std::shared_ptr<Interface>(object.shared_from_this(), &object);
}

} // namespace vimble
