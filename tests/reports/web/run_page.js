// Loads an exported lineup page into jsdom, runs its scripts and submits its
// form as a browser would: run_page.js PAGE [ANSWER] [FIELD=VALUE...]
// ANSWER ("yes"/"no") answers the page's confirm questions; each FIELD=VALUE
// types a value into a text field and leaves it (blur). Prints JSON: the
// count cells, the questions and alerts, whether the form would be sent and
// the fields it would send.
const fs = require("fs");
const { JSDOM } = require("jsdom");

const [page, answer = "yes", ...typed] = process.argv.slice(2);
const html = fs.readFileSync(page, "utf8");
const confirms = [];
const alerts = [];
const dom = new JSDOM(html, {
  runScripts: "dangerously",
  beforeParse(window) {
    window.confirm = (text) => { confirms.push(text); return answer === "yes"; };
    window.alert = (text) => { alerts.push(text); };
  },
});
const { window } = dom;
window.addEventListener("load", () => {
  const document = window.document;
  for (const entry of typed) {
    const eq = entry.indexOf("=");
    const field = document.getElementById(entry.slice(0, eq));
    field.value = entry.slice(eq + 1);
    window.validatestatus(field.id);
  }
  const counts = {};
  for (const cell of document.querySelectorAll("td[id^=td]")) {
    counts[cell.id] = [cell.textContent, cell.style.backgroundColor];
  }
  const form = document.forms[0];
  const submitted = form.onsubmit ? form.onsubmit() !== false : true;
  const posted = submitted ? [...new window.FormData(form).entries()] : [];
  process.stdout.write(JSON.stringify({ counts, confirms, alerts, submitted, posted }));
});
