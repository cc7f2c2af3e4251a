#pragma once

// How assistive tools read a QLineEdit: as Qt reads it, except in two places where Orca 43 goes
// wrong with Qt 6.4's reading. The text's attributes are one run over the whole text: Qt gives
// every offset an empty run of its own, and Orca, which speaks a field's text run by run, leaves
// out its last character ("Harbour at dus"). And the word, character or line around an offset is
// found for every offset: Qt's search never ends at some (the end of the text after a letter
// typed, a space without a word), and the program stops answering.

// Makes Qt ask this reading for every QLineEdit of the program (also those of Qt's dialogs).
void InstallAccessibleLineEdit();
