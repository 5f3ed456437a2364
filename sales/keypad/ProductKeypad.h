#pragma once

namespace quendra {

// Filled in with the product keypad.
class ProductKeypad
{
};

} // namespace quendra
