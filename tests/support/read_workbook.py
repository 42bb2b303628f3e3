#!/usr/bin/python3
"""Prints what an Excel workbook holds, as openpyxl (not the program's
writer) reads it: each sheet's name, frozen pane, filter range and column
widths, then each row's cells, one line a row: "empty", "n:<number>[<format>]",
"d:<date-time>[<format>]", "t:<time>[<format>]" or "s:<text>" ("[bold]" after
a bold one)."""
import datetime
import sys

import openpyxl
from openpyxl.utils import get_column_letter

book = openpyxl.load_workbook(sys.argv[1])
for sheet in book.worksheets:
    print(f"sheet {sheet.title} frozen={sheet.freeze_panes} filter={sheet.auto_filter.ref}")
    widths = []
    for column in range(1, sheet.max_column + 1):
        width = sheet.column_dimensions[get_column_letter(column)].width
        widths.append(f"{width:.0f}" if width else "-")
    print("widths " + " ".join(widths))
    for row in sheet.iter_rows():
        cells = []
        for cell in row:
            value = cell.value
            if value is None:
                cells.append("empty")
            elif isinstance(value, bool):
                cells.append(f"b:{value}")
            elif isinstance(value, (int, float)):
                cells.append(f"n:{value!r}[{cell.number_format}]")
            elif isinstance(value, datetime.datetime):
                cells.append(f"d:{value.isoformat()}[{cell.number_format}]")
            elif isinstance(value, datetime.time):
                cells.append(f"t:{value.isoformat()}[{cell.number_format}]")
            else:
                cells.append(f"s:{value}" + ("[bold]" if cell.font and cell.font.b else ""))
        print(" | ".join(cells))
