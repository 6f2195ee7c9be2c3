#!/usr/bin/env bash
# A PNG of orvi render keeps its view in its text chunks and draws the same image
# again from them alone, a fractional power too, and at another size the same
# view.
#   bash check_render_text.sh <path-to-orvi> <source-dir>
source "$(dirname "$0")/render_checks.sh" "$1"
make_view

render view/Mand.prm --size 600x450 -o first.png && render first.png -o again.png &&
  py "from PIL import Image; import sys
a, b = Image.open('first.png'), Image.open('again.png')
sys.exit(a.tobytes() != b.tobytes() or a.text != b.text)" || fail "first.png's chunks do not render first.png again"

# A power with a fraction: its own chunk, exact to the last bit, and drawn again.
render view/Mand.prm --size 300x200 --power 2.3 --count 100 -o fraction.png &&
  render fraction.png -o fraction-again.png && py "
from PIL import Image; import sys
t = Image.open('fraction.png').text
assert t['Orvi power'] == '2', t
assert float(t['Orvi power fraction']) == 0.3, t
assert t['Orvi count'] == '100', t
sys.exit(open('fraction.png', 'rb').read() != open('fraction-again.png', 'rb').read())" ||
  fail "a fractional power is not kept in the chunks and drawn again"
render view/Mand.prm --size 300x200 --power 2 --count 100 -o whole.png
same_pixels fraction.png whole.png && fail "power 2.3 drew what power 2 draws"
py "from PIL import Image; import sys; sys.exit('Orvi power fraction' in Image.open('whole.png').text)" ||
  fail "a whole power has a fraction chunk"

# Smooth colouring: its chunk, and drawn again the same; --colouring table undoes it.
render view/Mand.prm --size 300x200 --colouring smooth -o smooth.png && render smooth.png -o smooth-again.png &&
  render smooth.png --colouring table -o table.png && render view/Mand.prm --size 300x200 -o plain.png && py "
from PIL import Image; import sys
assert Image.open('smooth.png').text['Orvi colouring'] == 'smooth'
assert 'Orvi colouring' not in Image.open('table.png').text
sys.exit(open('smooth.png', 'rb').read() != open('smooth-again.png', 'rb').read())" ||
  fail "a smoothly coloured PNG does not keep its colouring"
cmp -s table.png plain.png || fail "--colouring table of a smooth PNG is not the plain render"

# At another size, the same view: the centre's point and the span across.
render first.png --size 300x225 -o smaller.png && py "
from PIL import Image
a, b = Image.open('first.png').text, Image.open('smaller.png').text
assert a['Orvi centre'] == b['Orvi centre'], (a['Orvi centre'], b['Orvi centre'])
assert float(b['Orvi magnification']) * 2 == float(a['Orvi magnification'])
" || fail "first.png at half the size is not the same view"
finish
