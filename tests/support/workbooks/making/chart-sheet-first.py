# Saves chart-sheet-first.xlsx: a chart sheet "Chart1" first, then the worksheets "first" and "second", each a
# labelled 3 x 3 matrix. Written by the Python workbook library (python3-openpyxl).
from openpyxl import Workbook
from openpyxl.chart import BarChart, Reference

book = Workbook()
first = book.active
first.title = 'first'
second = book.create_sheet('second')
names = ['Ann', 'Bob', 'Cy']
for sheet, rows in ((first, [[0, 1, 1], [1, 0, 0], [1, 1, 0]]), (second, [[0, 2, 0], [3, 0, 4], [0, 5, 0]])):
    sheet.append([None] + names)
    for name, row in zip(names, rows):
        sheet.append([name] + row)
chart = BarChart()
chart.add_data(Reference(first, min_col=2, min_row=2, max_col=4, max_row=4))
book.create_chartsheet('Chart1', 0).add_chart(chart)
book.save('chart-sheet-first.xlsx')
