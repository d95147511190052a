#pragma once

class QFileDialog;

// Makes the detail list of one of our file dialogs show its size, type and
// date columns whole: they take the width their texts need, the name column
// the rest, and the dialog opens wide enough for them beside a name column
// of useful width (the open dialog's preview takes room beside the list).
void ShowFileColumnsWhole(QFileDialog& dialog);
