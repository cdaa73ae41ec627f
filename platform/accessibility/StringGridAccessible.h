// The board grid as assistive tools see it: a table of cells with row and column, each named
// by its position and by what the owning window says the cell shows; the current cell is the
// focused one. The grid calls these functions; everything else goes through QAccessible.
#pragma once

#include <QString>

namespace varudov {

class TStringGrid;

// Makes assistive tools see every TStringGrid as such a table. Safe to call more than once.
void InstallStringGridAccessibility();

// A cell's position in words, column first and counted from 0 as the coordinates readout
// counts: "Spalte 3, Zeile 4".
QString CellPositionName(int ACol, int ARow);

// Tells assistive tools of every cell whose content reads differently since they last heard.
void NotifyCellContentsChanged(TStringGrid& grid);

// Tells assistive tools that the current cell has the focus, if the grid has it.
void NotifyCurrentCellFocused(TStringGrid& grid);

}  // namespace varudov
