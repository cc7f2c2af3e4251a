#pragma once

// How assistive tools read CPictureBox: Qt's combo box reading, with the title shown as its text
// too, since a screen reader speaks a closed combo box's value from its text when the box cannot
// tell it which item of its list is chosen.

// Makes Qt ask this reading for every CPictureBox; the box calls it when it is made.
void InstallAccessiblePictureBox();
