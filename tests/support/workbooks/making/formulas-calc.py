# Saves formulas-calc.xls and formulas-calc.xlsx from the office suite, driven headless through its Python bridge:
#   python3 formulas-calc.py   (the system's Python, which has the bridge)
# Sheet "nodes": a matrix whose labels formulas give, filled down column A and right along row 1, and two Booleans
# that formulas give in G1 and G2. Sheet "long": formula texts longer than one record holds.
import os
import subprocess
import tempfile
import time

import uno
from com.sun.star.beans import PropertyValue


def prop(name, value):
    p = PropertyValue()
    p.Name, p.Value = name, value
    return p


profile = tempfile.mkdtemp()
office = subprocess.Popen(['soffice', '--headless', '--invisible', '--norestore',
                           '-env:UserInstallation=' + uno.systemPathToFileUrl(profile),
                           '--accept=socket,host=127.0.0.1,port=2017;urp;'])
local = uno.getComponentContext()
resolver = local.ServiceManager.createInstanceWithContext('com.sun.star.bridge.UnoUrlResolver', local)
for _ in range(60):
    try:
        context = resolver.resolve('uno:socket,host=127.0.0.1,port=2017;urp;StarOffice.ComponentContext')
        break
    except Exception:
        time.sleep(1)
desktop = context.ServiceManager.createInstanceWithContext('com.sun.star.frame.Desktop', context)
doc = desktop.loadComponentFromURL('private:factory/scalc', '_blank', 0, (prop('Hidden', True),))
fill = uno.Enum('com.sun.star.sheet.FillDirection', 'TO_BOTTOM'), uno.Enum('com.sun.star.sheet.FillDirection', 'TO_RIGHT')

nodes = doc.Sheets.getByIndex(0)
nodes.Name = 'nodes'
nodes.getCellByPosition(0, 0).String = 'm'
nodes.getCellByPosition(0, 1).Formula = '="node"&ROW()'
nodes.getCellRangeByName('A2:A5').fillAuto(fill[0], 1)
nodes.getCellByPosition(1, 0).Formula = '="node"&COLUMN()'
nodes.getCellRangeByName('B1:E1').fillAuto(fill[1], 1)
for i, row in enumerate([[0, 1, 0, 2], [1, 0, 3, 0], [0, 4, 0, 1], [2, 0, 1, 0]]):
    for j, x in enumerate(row):
        nodes.getCellByPosition(j + 1, i + 1).Value = x
nodes.getCellByPosition(6, 0).Formula = '=TRUE()'
nodes.getCellByPosition(6, 1).Formula = '=1>2'

doc.Sheets.insertNewByName('long', 1)
long = doc.Sheets.getByName('long')
long.getCellByPosition(0, 0).Formula = '=REPT("ab";6000)'
long.getCellByPosition(0, 1).Formula = '=REPT("x";9000)'
long.getCellByPosition(0, 2).Formula = '=REPT("ё";5000)'
doc.calculateAll()

for extension, kind in (('xls', 'MS Excel 97'), ('xlsx', 'Calc MS Excel 2007 XML')):
    doc.storeToURL(uno.systemPathToFileUrl(os.path.abspath('formulas-calc.' + extension)), (prop('FilterName', kind),))
doc.close(True)
try:
    desktop.terminate()
except Exception:
    pass
office.wait(timeout=60)
