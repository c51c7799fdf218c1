// The page's layout: the screen as large as the window allows in whole device pixels per cell,
// placed on whole device pixels, so that every canvas pixel is shown as one device pixel at
// any devicePixelRatio and zoom, a margin from every edge of the window. Where the window is
// wider than tall the keypad stands beside the screen, otherwise below it; in a window too
// small for either at a readable cell the screen takes the window's width, the keypad goes
// below it and the page scrolls to it. It tells the drawing the cell size it chose. page.js
// creates it and fits the page at load, on every resize and on a new pixel ratio.
"use strict";
/* exported createLayout */

function createLayout(drawing) {
  const COLUMNS = drawing.columns;
  const ROWS = drawing.rows;
  const CELL_HEIGHT_PER_WIDTH = drawing.cellHeightPerWidth;

  const canvas = document.getElementById("screen");
  const notice = document.getElementById("notice");
  const controls = document.getElementById("controls");
  const help = document.getElementById("help");
  const turnNote = document.getElementById("turn-note");
  // Any touch screen at all, the primary pointer or not.
  const hasTouchScreen = matchMedia("(any-pointer: coarse)").matches;
  let fittedRatio = 0;

  const MARGIN = 8;
  const GAP = 12;
  const KEY_GAP = 6;
  const NOTICE_HEIGHT = 40;
  // Keypad rows: four of digits and signs, Esc, the tools; below them the help's summary line.
  const KEY_ROWS = 6;
  const HELP_SUMMARY_HEIGHT = 44;
  const SMALLEST_KEY = 32;
  const TOUCH_KEY = 48;
  const LARGEST_KEY = 64;
  // The least cell width, in CSS pixels, whose glyphs can be read; below it the screen takes
  // the window's whole width instead.
  const READABLE_CELL = 4;

  const clamp = (value, low, high) => Math.min(high, Math.max(low, value));

  // The shortest step in whole CSS pixels that is also a whole number of device pixels: an
  // offset of k / ratio CSS pixels is seldom exact in the browser's layout units (1/64 px), and
  // a canvas even a hundredth of a pixel off its device pixels is shown resampled. A ratio
  // comes as a float's value (1.575 is 1.5750000477), so a step within a thousandth of a
  // device pixel of a whole one is whole.
  const WHOLE_PIXEL_TOLERANCE = 1e-3;
  function placementStep(ratio) {
    for (let step = 1; step <= 64; ++step) {
      if (Math.abs(step * ratio - Math.round(step * ratio)) < WHOLE_PIXEL_TOLERANCE) return step;
    }
    return 1;
  }

  // The margin before the page's first pixel, on the placement step: rounded up to it, so that
  // a step longer than the margin never takes the margin away.
  const leadingMargin = (ratio) => {
    const step = placementStep(ratio);
    return Math.ceil(MARGIN / step) * step;
  };

  // Where the keypad goes in a window of viewWidth x viewHeight CSS pixels, how large its
  // keys are, and the screen's cell width in device pixels that leaves: the keypad beside the
  // screen in a window wider than tall, else below it, all within the window; or, boardFirst,
  // the screen as large as the window, the keypad beside it if there is room left, and the
  // rest below it; or, edgeToEdge, the screen across the window's whole width (and no higher
  // than it while its cells stay readable), the keypad below.
  function planPage(
    viewWidth,
    viewHeight,
    ratio,
    { noteHeight = 0, boardFirst = false, edgeToEdge = false } = {},
  ) {
    // The leading margin and the trailing one.
    const margins = leadingMargin(ratio) + MARGIN;
    const keypadFor = (beside) => {
      const keyHeight = beside
        ? clamp(
            Math.floor(
              (viewHeight - margins - (KEY_ROWS - 1) * KEY_GAP - HELP_SUMMARY_HEIGHT) / KEY_ROWS,
            ),
            SMALLEST_KEY,
            LARGEST_KEY,
          )
        : TOUCH_KEY + 8;
      const controlsWidth = beside
        ? 3 * Math.max(keyHeight, TOUCH_KEY + 8) + 2 * KEY_GAP
        : Math.min(viewWidth - margins, 3 * 120 + 2 * KEY_GAP);
      const controlsHeight =
        KEY_ROWS * keyHeight + (KEY_ROWS - 1) * KEY_GAP + HELP_SUMMARY_HEIGHT + noteHeight;
      return { besideScreen: beside, keyHeight, controlsWidth, controlsHeight };
    };
    const widthIn = (spaceWidth, spaceHeight) =>
      Math.max(
        2,
        Math.min(
          Math.floor((spaceWidth * ratio) / COLUMNS),
          Math.floor((spaceHeight * ratio) / (ROWS * CELL_HEIGHT_PER_WIDTH)),
        ),
      );
    if (edgeToEdge) {
      // As wide as the window, and no higher than it unless that would make it unreadable.
      const width = Math.max(
        2,
        Math.min(
          Math.floor((viewWidth * ratio) / COLUMNS),
          Math.max(
            Math.ceil(READABLE_CELL * ratio),
            widthIn(Infinity, viewHeight - margins - NOTICE_HEIGHT),
          ),
        ),
      );
      return { ...keypadFor(false), width, edgeToEdge };
    }
    if (boardFirst) {
      const width = widthIn(viewWidth - margins, viewHeight - margins);
      const beside = keypadFor(true);
      const hasRoomBeside =
        viewWidth - margins - GAP - beside.controlsWidth >= (width * COLUMNS) / ratio;
      return { ...(hasRoomBeside ? beside : keypadFor(false)), width };
    }
    const keypad = keypadFor(viewWidth > viewHeight);
    const width = keypad.besideScreen
      ? widthIn(
          viewWidth - margins - GAP - keypad.controlsWidth,
          viewHeight - margins - NOTICE_HEIGHT,
        )
      : widthIn(
          viewWidth - margins,
          viewHeight - margins - NOTICE_HEIGHT - GAP - keypad.controlsHeight,
        );
    return { ...keypad, width };
  }

  // Lays the page out for the window, and again should that have taken away a scroll bar
  // that stood when it began (Firefox has one at load, while everything is still stacked),
  // so that the page is centred in the width it really has.
  function fitPage() {
    const root = document.documentElement;
    const [width, height] = [root.clientWidth, root.clientHeight];
    layOutPage(width, height);
    if (root.clientWidth !== width || root.clientHeight !== height)
      layOutPage(root.clientWidth, root.clientHeight);
  }

  // The root's client size is the page's own width and height without scroll bars, but asking
  // for it before anything was laid out lays out the whole page on the way to the title. The
  // first fit takes the window's size instead, which needs no layout and has no scroll bar in
  // it, and fitPage follows once the title is drawn. On a phone the window's size is not yet
  // the viewport's before the first layout, nor is the note to turn it measured without one:
  // there the first fit is fitPage.
  function fitFirstPage() {
    if (hasTouchScreen) {
      fitPage();
    } else {
      layOutPage(window.innerWidth, window.innerHeight, { laidOut: false });
    }
  }

  function layOutPage(viewWidth, viewHeight, { laidOut = true } = {}) {
    fittedRatio = window.devicePixelRatio;
    const ratio = fittedRatio || 1;
    const step = placementStep(ratio);
    // Where a box of size CSS pixels starts in room CSS pixels: centred, on the step, at least
    // leading from the start and MARGIN from the end, or leading where there is no room for
    // both (the page then scrolls).
    const placeCentred = (room, size, leading) => {
      const latest = Math.floor((room - size - (leading > 0 ? MARGIN : 0)) / step) * step;
      return Math.max(leading, Math.min(latest, Math.round((room - size) / 2 / step) * step));
    };
    const leading = leadingMargin(ratio);
    // Zoomed in without a touch screen, the keypad and the notice would grow into the room
    // the screen had at 100 %: they go below the screen instead, which then has the window to
    // itself (as a screen of that many pixels at 100 % would give it), and the page scrolls to
    // them. With a touch screen the keypad is the game's keyboard and stays in sight.
    // A window too small for the keypad beside or below a screen of readable cells, without
    // a touch screen, gives the screen its whole width and scrolls to the keypad below.
    let plan = planPage(viewWidth, viewHeight, ratio);
    if (
      !hasTouchScreen &&
      ratio !== 1 &&
      plan.width < planPage(viewWidth * ratio, viewHeight * ratio, 1).width
    ) {
      plan = planPage(viewWidth, viewHeight, ratio, { boardFirst: true });
    }
    if (!hasTouchScreen && plan.width < READABLE_CELL * ratio)
      plan = planPage(viewWidth, viewHeight, ratio, { edgeToEdge: true });
    controls.style.setProperty("--key", `${plan.keyHeight}px`);
    controls.style.width = `${plan.controlsWidth}px`;
    // The note to turn the phone, shown only upright on a touch screen (index.html), in the
    // keypad's width.
    if (laidOut && turnNote.offsetHeight)
      plan = planPage(viewWidth, viewHeight, ratio, {
        noteHeight: turnNote.offsetHeight + KEY_GAP,
      });
    const { besideScreen, controlsWidth, controlsHeight, width, edgeToEdge = false } = plan;
    // The screen's size in CSS pixels, for placing what is around it: rounded up to the
    // layout's 1/64 px, so that nothing is placed over its last device pixel.
    const screenWidth = Math.ceil(((width * COLUMNS) / ratio) * 64) / 64;
    const screenHeight = Math.ceil(((width * CELL_HEIGHT_PER_WIDTH * ROWS) / ratio) * 64) / 64;

    const blockWidth = besideScreen
      ? screenWidth + GAP + controlsWidth
      : Math.max(screenWidth, controlsWidth);
    const blockHeight = besideScreen
      ? Math.max(screenHeight + NOTICE_HEIGHT, controlsHeight)
      : screenHeight + NOTICE_HEIGHT + GAP + controlsHeight;
    const left = placeCentred(viewWidth, blockWidth, leading);
    const top = placeCentred(viewHeight, blockHeight, leading);
    const screenLeft = besideScreen
      ? left
      : placeCentred(viewWidth, screenWidth, edgeToEdge ? 0 : leading);
    placeCanvas(screenLeft, top, width, ratio);
    place(notice, screenLeft, top + screenHeight, screenWidth, NOTICE_HEIGHT);
    if (besideScreen) {
      placeAt(controls, left + screenWidth + GAP, top);
    } else {
      placeAt(
        controls,
        placeCentred(viewWidth, controlsWidth, leading),
        top + screenHeight + NOTICE_HEIGHT + GAP,
      );
    }

    drawing.sizeCells(width);
  }

  // The canvas's box is its own pixels as CSS pixels, scaled down by the pixel ratio: a CSS
  // size of pixels / ratio is seldom exact in the browser's layout units, and a canvas shown a
  // fraction of a pixel smaller or larger than its pixels is shown resampled. The focus ring
  // is scaled with it, so it is drawn that much thicker.
  function placeCanvas(left, top, width, ratio) {
    placeAt(canvas, left, top);
    canvas.style.width = `${width * COLUMNS}px`;
    canvas.style.height = `${width * CELL_HEIGHT_PER_WIDTH * ROWS}px`;
    canvas.style.transform = `scale(${1 / ratio})`;
    canvas.style.setProperty("--ring-scale", ratio);
  }

  // How to play stands open where the window has room for it below the keypad, and stays a
  // line to open on a phone or a short window, where it would push the page into scrolling.
  function openHelpWhereItFits() {
    help.open = true;
    if (controls.getBoundingClientRect().bottom > window.innerHeight - MARGIN) help.open = false;
  }

  function placeAt(element, left, top) {
    element.style.left = `${left}px`;
    element.style.top = `${top}px`;
  }

  function place(element, left, top, width, height) {
    placeAt(element, left, top);
    element.style.width = `${width}px`;
    element.style.height = `${height}px`;
  }

  return {
    fitPage,
    fitFirstPage,
    openHelpWhereItFits,
    // A window moved to a screen of another pixel ratio need not get a resize event.
    refitForPixelRatio: () => {
      if (window.devicePixelRatio !== fittedRatio) fitPage();
    },
  };
}
