// The inverse colour and the byte splitter are defined inline in the header:
// the canvas, which this library builds on, colours its grips with them.
#include "format/colors.h"
