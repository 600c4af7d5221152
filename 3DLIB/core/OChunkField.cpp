/*
 * Defines the field's constructor and destructor out of line, both defaulted.
 */
#include "core/OChunkField.h"

OChunkField::OChunkField() = default;
OChunkField::~OChunkField() = default;
