#pragma once

// How assistive tools read a QLineEdit: Qt's reading, except that the text's attributes cover
// the whole text as one run. Qt gives every offset an empty run of its own, and Orca, which
// speaks a field's text run by run, then leaves out its last character ("Harbour at dus").

// Makes Qt ask this reading for every QLineEdit of the program (also those of Qt's dialogs).
void InstallAccessibleLineEdit();
