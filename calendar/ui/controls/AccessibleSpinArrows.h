#pragma once

// How assistive tools read CHandScrollBar: a spin box named by the arrows' accessible name
// ("Month", "Year"), whose value and text are those of the field beside it, with the actions
// increase (the upper arrow), decrease (the lower arrow) and show menu (the month picker).

// Makes Qt ask this reading for every CHandScrollBar; the arrows call it when they are made.
void InstallAccessibleSpinArrows();
