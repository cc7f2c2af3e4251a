#pragma once

// Tells the user why a JPEG file gave no picture, in the message box each kind of failure has:
// "JPEG :\nCan't open <file>\n" (no icon), libjpeg's own message under "JPEG Fatal Error", or
// "JpegFile :\nOut of memory", the last two followed by the file's name. Called once the reader
// has returned, never from inside libjpeg.

#include "shared/imaging/JpegFile.h"

void ShowJpegReadError(const JpegFile::ReadError& error);
