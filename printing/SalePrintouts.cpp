#include "SalePrintouts.h"
