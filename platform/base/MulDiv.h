#pragma once

// value * numerator / denominator, rounded half away from zero, with the product taken at full
// width; -1 when the denominator is 0. Dialog units and the text popup's gradient scale with it,
// so a half pixel rounds the same way everywhere.
int MulDiv(int value, int numerator, int denominator);
