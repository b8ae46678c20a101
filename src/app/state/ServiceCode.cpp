/*
 * Defines the global service code, which starts at 0.
 */
#include "app/state/ServiceCode.h"

int ServiceCode = 0;
