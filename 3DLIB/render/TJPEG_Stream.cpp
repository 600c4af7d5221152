/*
 * Defines the stream interface's virtual destructor, its one out-of-line member.
 */
#include "render/TJPEG_Stream.h"

TJPEG_Stream::~TJPEG_Stream() = default;
