// The table of "pcbnames edit": every answer, finding, repair, review and
// save comes from the server, which asks the tool; the page only shows them
// and sends the edits. Only the rows in view are in the document.
"use strict";

const ROW_HEIGHT = 52;
const EXTRA_ROWS = 8;
const TYPING_PAUSE_MS = 350;
const HEARTBEAT_MS = 5000;

const words = PAGE_WORDS[(navigator.language || "en").toLowerCase().startsWith("zh") ? "zh" : "en"];
const $ = (id) => document.getElementById(id);

let table = null; // the server's last state
let view = []; // indices into table.rows, filtered and sorted
let sortKey = "code";
let sortDown = false;
let composing = false;
let pending = null; // {code, field, value, timer}
let requests = Promise.resolve();
let review = null;
const pool = [];

function say(key, value) {
  return value === undefined ? words[key] : words[key].replace("%s", value);
}

function api(name, body) {
  const send = () =>
    fetch("api/" + name, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify(body || {}),
    }).then((response) => {
      if (!response.ok) throw new Error(response.status + " " + response.statusText);
      return response.json();
    });
  // One request at a time, in the order the edits were made.
  const result = requests.then(send, send);
  requests = result.catch(() => {});
  return result;
}

function element(tag, className, text) {
  const node = document.createElement(tag);
  if (className) node.className = className;
  if (text !== undefined) node.textContent = text;
  return node;
}

function nameText(name) {
  if (name === null || name === undefined) return "";
  return name.text !== undefined ? name.text : "";
}

function screenText(row) {
  const s = row.screen;
  return s.threw ? s.exception + " " + s.what : s.english + " " + s.chinese;
}

function applyView() {
  if (!table) return;
  const filter = $("filter").value.trim().toLowerCase();
  view = [];
  table.rows.forEach((row, index) => {
    if (filter) {
      const haystack = [String(row.code), row.key, nameText(row.en), nameText(row.cn), screenText(row)]
        .join("\n")
        .toLowerCase();
      if (!haystack.includes(filter)) return;
    }
    view.push(index);
  });
  const keyOf = (row) =>
    sortKey === "code" ? row.code : sortKey === "screen" ? screenText(row) : nameText(row[sortKey]);
  view.sort((a, b) => {
    const x = keyOf(table.rows[a]);
    const y = keyOf(table.rows[b]);
    const order = typeof x === "number" ? x - y : String(x).localeCompare(String(y));
    return sortDown ? -order : order;
  });
  $("spacer").style.height = view.length * ROW_HEIGHT + "px";
  render();
}

function makeRow() {
  const row = element("div", "row");
  row.setAttribute("role", "row");
  const code = element("input", "cell-input");
  code.dataset.field = "code";
  const en = element("input", "cell-input");
  en.dataset.field = "en";
  const cn = element("input", "cell-input");
  cn.dataset.field = "cn";
  const cells = {};
  for (const [name, input] of [["code", code], ["en", en], ["cn", cn]]) {
    const cell = element("div", "cell " + name);
    cell.appendChild(input);
    row.appendChild(cell);
    cells[name] = cell;
    wireInput(input);
  }
  cells.screen = element("div", "cell screen");
  cells.findings = element("div", "cell findings");
  const remove = element("button", "remove", words.remove);
  remove.addEventListener("click", () => edit({ op: "remove", code: row.code }));
  row.append(cells.screen, cells.findings, remove);
  Object.assign(row, { inputs: { code, en, cn }, cells });
  return row;
}

function fieldTitle(findings, field) {
  return findings.filter((f) => f.field === field).map((f) => f.kind + ": " + f.message).join("\n");
}

function severityOf(findings, field) {
  const here = findings.filter((f) => f.field === field);
  if (here.some((f) => f.severity === "error")) return "error";
  if (here.some((f) => f.severity === "warning")) return "warning";
  return "";
}

function fillInput(input, value, editable, findings) {
  const focused = document.activeElement === input;
  // The field being typed in keeps what is typed, and an input method's
  // composition is never touched.
  const typing = focused && (composing || (pending && pending.input === input));
  if (!typing && input.value !== value) input.value = value;
  input.readOnly = !editable;
  input.className = "cell-input " + severityOf(findings, input.dataset.field);
  input.title = fieldTitle(findings, input.dataset.field);
}

function fillName(row, field, data) {
  const name = data[field];
  const cell = row.cells[field];
  const input = row.inputs[field];
  const other = cell.querySelector(".raw");
  if (other) other.remove();
  if (!data.object || (name && name.text === undefined)) {
    // The value as the file holds it, once per row.
    input.hidden = true;
    if (data.object) cell.appendChild(element("span", "raw", words.notString + " " + name.kind));
    else if (field === "en") cell.appendChild(element("span", "raw", words.notObject + " " + data.raw));
    return;
  }
  input.hidden = false;
  fillInput(input, nameText(name), true, data.findings);
}

function fillScreen(cell, screen) {
  cell.textContent = "";
  if (screen.threw) {
    cell.appendChild(element("span", "throws", words.throws + " " + screen.exception + ": " + screen.what));
    return;
  }
  for (const [text, fallback] of [
    [screen.englishShown, screen.englishFallback],
    [screen.chineseShown, screen.chineseFallback],
  ]) {
    const line = element("div", fallback ? "fallback" : "", text);
    if (fallback) line.appendChild(element("span", "tag", words.fallback));
    cell.appendChild(line);
  }
}

function fillFindings(cell, data) {
  cell.textContent = "";
  for (const finding of data.findings) {
    const line = element("span", "finding " + finding.severity);
    if (finding.fixable) {
      const repair = element("button", "repair", words.repair);
      repair.addEventListener("click", () => edit({ op: "repair" }));
      line.appendChild(repair);
    }
    line.appendChild(document.createTextNode(finding.kind + ": " + finding.message));
    line.title = finding.message;
    cell.appendChild(line);
  }
  const notes = [];
  if (data.extras && data.extras.length) notes.push(words.alsoMembers + " " + data.extras.join(", "));
  if (data.occurrences > 1) notes.push(words.repeated + " ×" + data.occurrences);
  if (notes.length) cell.appendChild(element("span", "finding note", notes.join("; ")));
}

function render() {
  const viewport = $("viewport");
  const first = Math.max(0, Math.floor(viewport.scrollTop / ROW_HEIGHT) - EXTRA_ROWS);
  const count = Math.min(view.length - first, Math.ceil(viewport.clientHeight / ROW_HEIGHT) + 2 * EXTRA_ROWS);
  const rows = $("rows");
  rows.style.transform = "translateY(" + first * ROW_HEIGHT + "px)";
  while (pool.length < count) pool.push(makeRow());
  for (let i = 0; i < Math.max(count, 0); i++) {
    const row = pool[i];
    const data = table.rows[view[first + i]];
    row.code = data.code;
    row.place = first + i;
    fillInput(row.inputs.code, data.key, data.object !== undefined, data.findings);
    fillName(row, "en", data);
    fillName(row, "cn", data);
    fillScreen(row.cells.screen, data.screen);
    fillFindings(row.cells.findings, data);
    if (row.parentNode !== rows) rows.appendChild(row);
  }
  // Rows out of view leave the document, unless one holds the focus.
  for (let i = Math.max(count, 0); i < pool.length; i++) {
    if (pool[i].parentNode && !pool[i].contains(document.activeElement)) pool[i].remove();
  }
}

function showState(state) {
  table = state;
  document.title = "pcbnames edit: " + state.file;
  $("file").textContent = state.file + (state.encoding ? " (" + words.decoded + " " + state.encoding + ")" : "");
  const status = $("status");
  status.textContent = !state.exists && !state.unsaved ? words.newFile : state.unsaved ? words.unsaved : words.saved;
  status.className = state.unsaved ? "unsaved" : "";
  $("undo").disabled = !state.canUndo;
  $("redo").disabled = !state.canRedo;
  $("repairAll").disabled = state.repairs.length === 0;
  $("repairAll").title = state.repairs.join("\n");
  $("banner").hidden = !state.diskChanged;
  $("error").textContent = state.error || (state.parsed ? "" : words.notJson);
  const fileFindings = $("fileFindings");
  fileFindings.textContent = "";
  for (const finding of state.fileFindings) {
    const line = element("div", "finding " + finding.severity);
    const place = finding.at ? words.line + " " + finding.at[0] + ":" + finding.at[1] + " " : "";
    if (finding.fixable) {
      const repair = element("button", "repair", words.repair);
      repair.addEventListener("click", () => edit({ op: "repair" }));
      line.appendChild(repair);
    }
    line.appendChild(document.createTextNode(place + finding.kind + ": " + finding.message));
    fileFindings.appendChild(line);
  }
  const others = $("others");
  others.textContent = "";
  for (const other of state.others) {
    others.appendChild(element("span", "raw", words.line + " " + other.at[0] + ": " + other.raw));
  }
  if (state.trailing !== undefined) others.appendChild(element("span", "raw", words.trailing + ": " + state.trailing));
  if (!others.childNodes.length) others.appendChild(element("span", "", words.noOthers));
  applyView();
}

function fail(error) {
  $("error").textContent = String(error);
}

function edit(request) {
  return flush().then(() => api("edit", request).then(showState, fail));
}

// Sends the name being typed, if any.
function flush() {
  if (!pending) return Promise.resolve();
  const { code, field, value, timer } = pending;
  clearTimeout(timer);
  pending = null;
  return api("edit", { op: "name", code, field, value }).then(showState, fail);
}

function rowOf(input) {
  return input.closest(".row");
}

function wireInput(input) {
  input.addEventListener("compositionstart", () => {
    composing = true;
  });
  input.addEventListener("compositionend", () => {
    composing = false;
    typed(input);
  });
  input.addEventListener("input", (event) => {
    if (event.isComposing || composing) return;
    typed(input);
  });
  input.addEventListener("change", () => {
    if (input.dataset.field === "code") renumber(input);
    else flush();
  });
  input.addEventListener("keydown", (event) => keyInField(event, input));
  input.addEventListener("focus", () => {
    for (const row of pool) row.classList.toggle("selected", row === rowOf(input));
  });
}

function typed(input) {
  if (input.dataset.field === "code") return;
  const row = rowOf(input);
  if (pending && (pending.input !== input || pending.code !== row.code)) flush();
  if (pending) clearTimeout(pending.timer);
  pending = { input, code: row.code, field: input.dataset.field, value: input.value };
  pending.timer = setTimeout(flush, TYPING_PAUSE_MS);
}

function renumber(input) {
  const row = rowOf(input);
  const to = Number(input.value.trim());
  if (!Number.isInteger(to) || input.value.trim() === "") return;
  if (to !== row.code) edit({ op: "renumber", code: row.code, to });
}

const FIELDS = ["code", "en", "cn"];

// Focuses field of the row at place in the view, scrolled into view.
function focusAt(place, field) {
  if (place < 0 || place >= view.length) return;
  const viewport = $("viewport");
  const top = place * ROW_HEIGHT;
  if (top < viewport.scrollTop) viewport.scrollTop = top;
  if (top + ROW_HEIGHT > viewport.scrollTop + viewport.clientHeight)
    viewport.scrollTop = top + ROW_HEIGHT - viewport.clientHeight;
  render();
  const row = pool.find((r) => r.parentNode && r.place === place);
  if (row) row.inputs[field].focus();
}

function keyInField(event, input) {
  if (event.isComposing || composing || event.keyCode === 229) return;
  const row = rowOf(input);
  const field = input.dataset.field;
  const at = FIELDS.indexOf(field);
  if (event.key === "Enter") {
    event.preventDefault();
    if (field === "code") renumber(input);
    else flush();
    focusAt(row.place + (event.shiftKey ? -1 : 1), field);
  } else if (event.key === "Tab") {
    const next = at + (event.shiftKey ? -1 : 1);
    if (next < 0 || next >= FIELDS.length) {
      event.preventDefault();
      focusAt(row.place + (event.shiftKey ? -1 : 1), FIELDS[(next + FIELDS.length) % FIELDS.length]);
    }
  }
}

function reviewWith(againstDisk) {
  return flush()
    .then(() => api("review", { againstDisk }))
    .then((answer) => {
      review = answer;
      const notes = [];
      if (answer.againstDisk) notes.push(words.reviewAgainstDisk);
      if (answer.newFile) notes.push(words.reviewNewFile);
      if (answer.encoding) notes.push(say("reviewReencode", answer.encoding));
      if (!answer.changes.length) notes.push(words.reviewNothing);
      $("reviewNote").textContent = notes.join(" ");
      const counts = $("reviewCounts");
      counts.textContent = "";
      for (const [kind, count] of answer.counts) {
        if (!count) continue;
        const line = element("tr");
        line.append(element("th", "", kind), element("td", "", String(count)));
        counts.appendChild(line);
      }
      const changes = $("reviewChanges");
      changes.textContent = "";
      const side = (s) => (s.threw ? words.throws + " " + s.exception : s.english + " / " + s.chinese);
      for (const change of answer.changes) {
        const line = element("tr");
        line.append(
          element("td", "", String(change.code)),
          element("td", "", change.kind),
          element("td", "", words.was + " " + side(change.was)),
          element("td", "", words.is + " " + side(change.is))
        );
        changes.appendChild(line);
      }
      $("reviewBackup").textContent = answer.newFile
        ? ""
        : say(table.backup ? "backupKept" : "backupFirst", answer.backup);
      $("reviewDialog").showModal();
    }, fail);
}

function save() {
  const against = review.against;
  $("reviewDialog").close();
  api("save", { against })
    .then(showState, fail);
}

function heartbeat() {
  api("alive").then((answer) => {
    if (table) $("banner").hidden = !answer.diskChanged;
  }, fail);
}

function start() {
  document.documentElement.lang = words === PAGE_WORDS.zh ? "zh-CN" : "en";
  for (const node of document.querySelectorAll("[data-word]")) node.textContent = words[node.dataset.word];
  for (const node of document.querySelectorAll("[data-placeholder]"))
    node.placeholder = words[node.dataset.placeholder];
  $("viewport").addEventListener("scroll", render);
  window.addEventListener("resize", render);
  $("filter").addEventListener("input", applyView);
  for (const head of document.querySelectorAll(".sort")) {
    head.addEventListener("click", () => {
      sortDown = sortKey === head.dataset.sort ? !sortDown : false;
      sortKey = head.dataset.sort;
      applyView();
    });
  }
  $("add").addEventListener("click", () => {
    const code = Number($("newCode").value.trim());
    if (!Number.isInteger(code) || $("newCode").value.trim() === "") return;
    $("newCode").value = "";
    edit({ op: "add", code });
  });
  $("undo").addEventListener("click", () => edit({ op: "undo" }));
  $("redo").addEventListener("click", () => edit({ op: "redo" }));
  $("repairAll").addEventListener("click", () => edit({ op: "repair" }));
  $("review").addEventListener("click", () => reviewWith(false));
  $("reviewDisk").addEventListener("click", () => reviewWith(true));
  $("reload").addEventListener("click", () => api("reload").then(showState, fail));
  $("cancelSave").addEventListener("click", () => $("reviewDialog").close());
  $("confirmSave").addEventListener("click", save);
  $("showText").addEventListener("click", () =>
    api("text").then((answer) => {
      $("fileText").textContent = answer.text;
      $("fileText").hidden = false;
    }, fail)
  );
  document.addEventListener("keydown", (event) => {
    if (event.isComposing || composing) return;
    const key = event.key.toLowerCase();
    if ((event.ctrlKey || event.metaKey) && key === "s") {
      event.preventDefault();
      reviewWith(false);
    } else if ((event.ctrlKey || event.metaKey) && key === "z" && !event.shiftKey) {
      event.preventDefault();
      edit({ op: "undo" });
    } else if ((event.ctrlKey || event.metaKey) && (key === "y" || (key === "z" && event.shiftKey))) {
      event.preventDefault();
      edit({ op: "redo" });
    }
  });
  api("state").then(showState, fail);
  setInterval(heartbeat, HEARTBEAT_MS);
  // The server stops soon after the last page is closed; a reload says it is
  // there again at once.
  window.addEventListener("pagehide", () => navigator.sendBeacon("api/bye", "{}"));
}

start();
