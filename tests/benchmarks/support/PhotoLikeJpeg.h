#pragma once

// Camera-like JPEG files for the picture benchmarks, and the floor they are measured against.

#include <string>
#include <vector>

// Smooth gradients with sensor-like noise, shifted by the seed so that every seed gives another
// picture: compresses and decodes like a photograph. Quality 90, baseline or progressive.
std::vector<unsigned char> PhotoLikeJpeg(int width, int height, unsigned seed,
                                         bool progressive = false);

// The floor: plain libjpeg decoding the file at 1/8 scale into one buffer, nothing else. Ends
// the program when the file cannot be opened.
void DecodeEighth(const std::string& path);
