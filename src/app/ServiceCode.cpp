#include "app/ServiceCode.h"

int ServiceCode = 0;
