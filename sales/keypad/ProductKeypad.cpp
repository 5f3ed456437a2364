#include "ProductKeypad.h"
