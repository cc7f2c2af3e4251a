#pragma once

// Prints the side panel's list operations on a large telephone book against a model reset.
int RunSidePanelBenchmark(int runs);
