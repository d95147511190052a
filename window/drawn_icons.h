#pragma once

#include <QIcon>
#include <QSize>
#include <QString>

// The program's own button pictures, painted from code so that they stay
// sharp at 16 and 24 pixels: one per toolbar command of the menu file,
// named as its bitmap is without the size ("ICON_LINE" for "ICON_LINE_16"
// and "ICON_LINE_24"), without regard to case. A null icon for a name
// that has none.
QIcon DrawnIcon(const QString& name, QSize size);

// The program's icon, for its windows and the About box.
QIcon ProgramIcon();
