// The browser's key names (KeyboardEvent.key) as the keys the program listens to.
#pragma once

#include <optional>
#include <string_view>

#include "backend.h"

namespace web {

std::optional<backend::Key> KeyOf(std::string_view key);

}  // namespace web
