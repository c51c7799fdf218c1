// What a screen reader says of the game's screen, worked out from its 80 x 25 characters
// alone, as a sighted player reads them: where the Q stands, what is around it, the nearest
// chasers and wrecks, the status line, the callout at a level's end, and the whole board on
// demand. page.js decides when each is said; tests/browser/spoken_screen_test.js holds these
// words to small screens. Loaded before page.js as self.zarnovikSpokenScreen, and by node.
"use strict";

(() => {
  const CHASERS = "MSKH";
  const WRECK = "@";
  const PLAYER = "Q";
  // The board's walls are screen rows 0 and 22 and columns 0 and 79 (from 0): the cells
  // inside are counted from 1, as a player counts them from the walls.
  const LAST_ROW = 22;
  const LAST_COLUMN = 79;
  // From up, clockwise: [row step, column step, name].
  const AROUND = [
    [-1, 0, "up"],
    [-1, 1, "up right"],
    [0, 1, "right"],
    [1, 1, "down right"],
    [1, 0, "down"],
    [1, -1, "down left"],
    [0, -1, "left"],
    [-1, -1, "up left"],
  ];
  const NEAREST_CHASERS = 3;
  const NEAREST_WRECKS = 2;
  const CALLOUTS = [
    ["AIEEEEEE!?", "AIEEEEEE!? Caught."],
    ["Yahoo!", "Yahoo! Level cleared."],
  ];

  const isWall = (row, column) =>
    row === 0 || row === LAST_ROW || column === 0 || column === LAST_COLUMN;

  // The board's pieces, its status line and its callout, or null for a screen that shows no
  // board (the title, say).
  function readBoard(rows) {
    if (
      rows[0] !== "#".repeat(80) ||
      !rows[LAST_ROW].startsWith("##") ||
      !/Energy/.test(rows[LAST_ROW])
    )
      return null;
    const board = {
      player: null,
      chasers: [],
      wrecks: [],
      status: readStatus(rows[LAST_ROW]),
      callout: null,
    };
    for (let row = 1; row < LAST_ROW; ++row) {
      const callout = CALLOUTS.find(([text]) => rows[row].includes(text));
      if (callout) board.callout = callout[1];
      for (let column = 1; column < LAST_COLUMN; ++column) {
        const character = rows[row][column];
        if (character === PLAYER) board.player = { row, column };
        else if (CHASERS.includes(character)) board.chasers.push({ row, column, name: character });
        else if (character === WRECK) board.wrecks.push({ row, column, name: "wreck" });
      }
    }
    return board.player ? board : null;
  }

  function readStatus(line) {
    const energy = line.match(/Energy = *(-?\d+)/);
    const stock = line.match(/Safe Teleports = *(\d+)/);
    return `Energy ${energy ? energy[1] : "?"}, safe teleports ${stock ? stock[1] : "?"}`;
  }

  // Steps are a king's moves: a diagonal step counts one, as the game's moves do.
  const stepsBetween = (a, b) => Math.max(Math.abs(a.row - b.row), Math.abs(a.column - b.column));

  // "2 up, 3 left": where a cell lies from the player's.
  function wayTo(player, cell) {
    const ways = [];
    const rows = cell.row - player.row;
    const columns = cell.column - player.column;
    if (rows) ways.push(`${Math.abs(rows)} ${rows < 0 ? "up" : "down"}`);
    if (columns) ways.push(`${Math.abs(columns)} ${columns < 0 ? "left" : "right"}`);
    return ways.join(", ") || "here";
  }

  // Nearest first; among as near, the one fewer rows and columns away, then the higher, then
  // the one further left.
  function byNearness(player, pieces) {
    const reach = (piece) => [
      stepsBetween(player, piece),
      Math.abs(piece.row - player.row) + Math.abs(piece.column - player.column),
      piece.row,
      piece.column,
    ];
    const compare = (a, b) => {
      for (let at = 0; at < a.length; ++at) if (a[at] !== b[at]) return a[at] - b[at];
      return 0;
    };
    return pieces
      .map((piece) => ({ piece, reach: reach(piece) }))
      .sort((a, b) => compare(a.reach, b.reach))
      .map(({ piece }) => piece);
  }

  const listOf = (player, pieces) =>
    pieces.map((piece) => `${piece.name} ${wayTo(player, piece)}`).join("; ");

  const placeOf = (player) => `Q at column ${player.column}, row ${player.row}`;

  function aroundOf(board) {
    const { row, column } = board.player;
    const found = [];
    for (const [rowStep, columnStep, name] of AROUND) {
      const cell = { row: row + rowStep, column: column + columnStep };
      const piece = [...board.chasers, ...board.wrecks].find(
        (other) => other.row === cell.row && other.column === cell.column,
      );
      if (isWall(cell.row, cell.column)) found.push(`${name} wall`);
      else if (piece) found.push(`${name} ${piece.name}`);
    }
    return found.length ? `Around: ${found.join(", ")}` : "Nothing around";
  }

  const chaserCount = (count) => `${count} ${count === 1 ? "chaser" : "chasers"}`;

  // After a turn: the player's place, the eight cells around, the nearest few chasers and
  // wrecks; and the chasers left and the status line when they differ from what was said
  // before (last: { chasers, status } as this returned it, or null).
  function describeTurn(board, last) {
    const parts = [placeOf(board.player), aroundOf(board)];
    const chasers = byNearness(board.player, board.chasers).slice(0, NEAREST_CHASERS);
    const wrecks = byNearness(board.player, board.wrecks).slice(0, NEAREST_WRECKS);
    parts.push(chasers.length ? `Nearest: ${listOf(board.player, chasers)}` : "No chaser left");
    if (wrecks.length)
      parts.push(`Wrecks: ${wrecks.map((wreck) => wayTo(board.player, wreck)).join("; ")}`);
    if (last && last.chasers !== board.chasers.length && board.chasers.length)
      parts.push(`${chaserCount(board.chasers.length)} left`);
    if (!last || last.status !== board.status) parts.push(board.status);
    return `${parts.join(". ")}.`;
  }

  // At a level's start: how many chasers, then the turn's words.
  const describeLevelStart = (board) =>
    `${chaserCount(board.chasers.length)}. ${describeTurn(board, null)}`;

  // The whole board, asked for: its size, the player's place and the walls' distances,
  // every chaser and every wreck nearest first, and the status line.
  function describeBoard(board) {
    const { row, column } = board.player;
    const parts = [
      `The board is ${LAST_COLUMN - 1} columns by ${LAST_ROW - 1} rows`,
      `${placeOf(board.player)}; walls ${row} up, ${LAST_ROW - row} down, ${column} left, ${LAST_COLUMN - column} right`,
    ];
    if (board.callout) parts.push(board.callout.replace(/\.$/, ""));
    parts.push(
      board.chasers.length
        ? `${chaserCount(board.chasers.length)}: ${listOf(board.player, byNearness(board.player, board.chasers))}`
        : "No chaser left",
    );
    const wrecks = byNearness(board.player, board.wrecks);
    if (wrecks.length)
      parts.push(
        `${wrecks.length} ${wrecks.length === 1 ? "wreck" : "wrecks"}: ${wrecks.map((wreck) => wayTo(board.player, wreck)).join("; ")}`,
      );
    parts.push(board.status);
    return `${parts.join(". ")}.`;
  }

  // The runs of words on the rows from first to last (the title, the prompts). The board's
  // pieces are capitals, which may stand beside each other ("KH") and beside a word; whatever
  // the game says has a small letter or a "!" in it. Walls and the callout's arrows are no words.
  function readWords(rows, first = 0, last = rows.length - 1) {
    const texts = [];
    for (let row = first; row <= last; ++row) {
      for (const match of rows[row].matchAll(/[A-Za-z0-9=!?.,]+(?: +[A-Za-z0-9=!?.,]+)*/g)) {
        const text = match[0]
          .replace(/ +/g, " ")
          .replace(/^(?:[A-Z]+ )+/, "")
          .replace(/(?: [A-Z]+)+$/, "");
        if (/[a-z!]/.test(text)) texts.push(text);
      }
    }
    return texts;
  }

  // What a screen says besides the board: on a board, the prompt rows below it; on any other
  // screen its words, with the last game's status line read as such where the title left it.
  function readScreenWords(rows) {
    if (readBoard(rows)) return readWords(rows, LAST_ROW + 1);
    const words = readWords(rows, 0, LAST_ROW - 1);
    if (/Energy/.test(rows[LAST_ROW])) words.push(`Last game: ${readStatus(rows[LAST_ROW])}`);
    return words.concat(readWords(rows, LAST_ROW + 1));
  }

  const spokenScreen = {
    readBoard,
    describeTurn,
    describeLevelStart,
    describeBoard,
    readScreenWords,
  };
  if (typeof module === "object" && module.exports) module.exports = spokenScreen;
  else self.zarnovikSpokenScreen = Object.freeze(spokenScreen);
})();
