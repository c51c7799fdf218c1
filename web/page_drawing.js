// The page's drawing: the screen's cells (80 x 25) the module hands over, on the canvas, each glyph in
// each colour drawn once into an atlas and then copied per cell (on the first screen, drawn
// straight onto the canvas), only the cells that changed.
// It keeps what the canvas shows, which the speech reads and the test hook reports; the layout
// gives it the cell size. page.js creates it.
"use strict";
/* exported createDrawing */

// facts: the game's constants (web/game_facts.json).
function createDrawing(canvas, facts) {
  const COLUMNS = facts.screen.columns;
  const ROWS = facts.screen.rows;
  const CELLS = COLUMNS * ROWS;
  const BLANK = 32;
  // A text screen's cell is twice as high as it is wide (640 x 400 for the whole screen).
  const CELL_HEIGHT_PER_WIDTH = 2;

  // The 16 colours of a PC's text screen, in the game's order (1 blue, 4 red, 6 brown).
  const PALETTE = facts.palette;

  // What a cell shows as itself, and what stands for any other byte: the console's one rule.
  const {
    first: FIRST_PRINTABLE,
    last: LAST_PRINTABLE,
    standIn: UNPRINTABLE_STAND_IN,
  } = facts.printable;
  const shownCharacter = (code) =>
    code >= FIRST_PRINTABLE && code <= LAST_PRINTABLE ? code : UNPRINTABLE_STAND_IN;

  const context = canvas.getContext("2d", { alpha: false });

  // What the canvas shows: a character code and a foreground index per cell.
  const shownCharacters = new Uint8Array(CELLS).fill(BLANK);
  const shownForegrounds = new Uint8Array(CELLS).fill(7);
  let cellWidth = 0;
  let cellHeight = 0;

  // Room for 256 glyphs, more than the game's screens use (about 100 letters and colours);
  // should one ever need more, the oldest is drawn anew over.
  const ATLAS_COLUMNS = 32;
  const ATLAS_ROWS = 8;
  let atlas = null;
  let atlasContext = null;
  // Slot + 1 by character * 16 + foreground; 0 while not drawn yet. And the key in each slot.
  let atlasSlots = new Uint16Array(256 * 16);
  const slotKeys = new Int32Array(ATLAS_COLUMNS * ATLAS_ROWS).fill(-1);
  let atlasUsed = 0;
  // Where in its cell each glyph is drawn from: its left edge and its baseline, whole pixels.
  let glyphLeft = 0;
  let glyphBaseline = 0;
  // The first screen on a newly sized canvas draws its glyphs straight onto it: the first copy
  // from a new atlas makes the browser draw every glyph in it there and then, milliseconds the
  // title would wait for. From the next screen on they come from the atlas.
  let atlasInUse = false;

  function resetAtlas() {
    atlas = document.createElement("canvas");
    atlas.width = ATLAS_COLUMNS * cellWidth;
    atlas.height = ATLAS_ROWS * cellHeight;
    atlasContext = atlas.getContext("2d", { alpha: false });
    const fontSize = Math.floor(cellHeight * 0.8);
    // The font's own ascent and descent centre its line in the cell: the engines agree on
    // those, not on where a "middle" baseline lies (WebKit's is 2 device pixels lower), nor
    // on how to round a glyph centred on a half pixel.
    for (const target of [context, atlasContext]) {
      target.font = `${fontSize}px "DejaVu Sans Mono", "Liberation Mono", monospace`;
      target.textAlign = "left";
      target.textBaseline = "alphabetic";
    }
    const metrics = context.measureText("M");
    const ascent = metrics.fontBoundingBoxAscent ?? fontSize * 0.8;
    const descent = metrics.fontBoundingBoxDescent ?? fontSize * 0.2;
    glyphBaseline = Math.round((cellHeight - ascent - descent) / 2 + ascent);
    glyphLeft = Math.round((cellWidth - metrics.width) / 2);
    atlasSlots = new Uint16Array(256 * 16);
    slotKeys.fill(-1);
    atlasUsed = 0;
    atlasInUse = false;
  }

  // The cell at x, y of target black, and the glyph on it clipped to the cell, so that no
  // glyph ever reaches into a neighbour.
  function drawGlyph(target, character, foreground, x, y) {
    target.fillStyle = PALETTE[0];
    target.fillRect(x, y, cellWidth, cellHeight);
    if (character === BLANK) return;
    target.save();
    target.beginPath();
    target.rect(x, y, cellWidth, cellHeight);
    target.clip();
    target.fillStyle = PALETTE[foreground];
    target.fillText(String.fromCharCode(character), x + glyphLeft, y + glyphBaseline);
    target.restore();
  }

  // The glyph's place in the atlas, drawn there on first use.
  function glyphSlot(character, foreground) {
    const key = character * 16 + foreground;
    if (atlasSlots[key]) return atlasSlots[key] - 1;
    const slot = atlasUsed++ % (ATLAS_COLUMNS * ATLAS_ROWS);
    if (slotKeys[slot] >= 0) atlasSlots[slotKeys[slot]] = 0;
    slotKeys[slot] = key;
    const x = (slot % ATLAS_COLUMNS) * cellWidth;
    const y = Math.floor(slot / ATLAS_COLUMNS) * cellHeight;
    drawGlyph(atlasContext, character, foreground, x, y);
    atlasSlots[key] = slot + 1;
    return slot;
  }

  function drawCell(index) {
    const x = (index % COLUMNS) * cellWidth;
    const y = Math.floor(index / COLUMNS) * cellHeight;
    const character = shownCharacters[index];
    const foreground = shownForegrounds[index] & 15;
    if (character === BLANK || !atlasInUse) {
      drawGlyph(context, character, foreground, x, y);
      return;
    }
    const slot = glyphSlot(character, foreground);
    const atlasX = (slot % ATLAS_COLUMNS) * cellWidth;
    const atlasY = Math.floor(slot / ATLAS_COLUMNS) * cellHeight;
    context.drawImage(atlas, atlasX, atlasY, cellWidth, cellHeight, x, y, cellWidth, cellHeight);
  }

  // A canvas just sized is black already, so only the cells with a glyph are drawn.
  function drawShownGlyphs() {
    for (let index = 0; index < CELLS; ++index) {
      if (shownCharacters[index] !== BLANK) drawCell(index);
    }
  }

  // The canvas sized for cells width device pixels wide, and what it shows drawn anew, when
  // that changes its size.
  function sizeCells(width) {
    if (width === cellWidth && canvas.width === width * COLUMNS) return;
    cellWidth = width;
    cellHeight = width * CELL_HEIGHT_PER_WIDTH;
    canvas.width = cellWidth * COLUMNS;
    canvas.height = cellHeight * ROWS;
    resetAtlas();
    drawShownGlyphs();
  }

  const changedCells = new Uint16Array(CELLS);

  // Called once per frame with every cell, a character and a foreground byte each; only the
  // cells that differ from the canvas are drawn. The new glyphs go into the atlas before any
  // cell is copied from it: a copy from an atlas with drawing pending makes the browser
  // finish that drawing first, once per glyph if the two alternate. Returns whether any cell
  // changed.
  function showCells(cells) {
    let count = 0;
    for (let index = 0; index < CELLS; ++index) {
      const character = shownCharacter(cells[2 * index]);
      const foreground = cells[2 * index + 1];
      if (character === shownCharacters[index] && foreground === shownForegrounds[index]) continue;
      shownCharacters[index] = character;
      shownForegrounds[index] = foreground;
      if (character !== BLANK && atlasInUse) glyphSlot(character, foreground & 15);
      changedCells[count++] = index;
    }
    for (let at = 0; at < count; ++at) drawCell(changedCells[at]);
    atlasInUse = true;
    return count > 0;
  }

  // The screen's own "Press any key to continue" would stand beside the notice's sentence.
  function blankPromptRow() {
    for (let index = (ROWS - 1) * COLUMNS; index < CELLS; ++index) {
      if (shownCharacters[index] === BLANK) continue;
      shownCharacters[index] = BLANK;
      drawCell(index);
    }
  }

  const rowsOf = (cells, toRow) =>
    Array.from({ length: ROWS }, (_, row) =>
      toRow(cells.subarray(row * COLUMNS, (row + 1) * COLUMNS)),
    );

  // The shown screen's rows as 25 strings of 80 characters.
  const shownRows = () => rowsOf(shownCharacters, (row) => String.fromCharCode(...row));

  // For the bench: the milliseconds it takes to draw cells over what the canvas shows, which
  // it then puts back.
  function timeDrawing(cells) {
    const shown = new Uint8Array(2 * CELLS);
    for (let index = 0; index < CELLS; ++index) {
      shown[2 * index] = shownCharacters[index];
      shown[2 * index + 1] = shownForegrounds[index];
    }
    const start = performance.now();
    showCells(Uint8Array.from(cells));
    const milliseconds = performance.now() - start;
    showCells(shown);
    return milliseconds;
  }

  return {
    columns: COLUMNS,
    rows: ROWS,
    cellHeightPerWidth: CELL_HEIGHT_PER_WIDTH,
    sizeCells,
    showCells,
    blankPromptRow,
    shownRows,
    // The shown screen's foreground indices, 25 arrays of 80.
    shownForegrounds: () => rowsOf(shownForegrounds, (row) => Array.from(row)),
    timeDrawing,
  };
}
