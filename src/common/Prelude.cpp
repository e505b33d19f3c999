#include "common/Prelude.h"
