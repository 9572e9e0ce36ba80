// Runs the title's cloud script under node, for each case of a table, against a small stand-in
// of the service's server object holding one player; prints what each run decided and what the
// player holds afterwards, as one JSON list.
//   node cloud_script_stand_in.js SCRIPT CASES_JSON
"use strict";
const fs = require("fs");
const vm = require("vm");

const [scriptFile, casesFile] = process.argv.slice(2);
const source = fs.readFileSync(scriptFile, "utf8");
const { catalog, cases } = JSON.parse(fs.readFileSync(casesFile, "utf8"));
const PLAYER = "STANDINPLAYER";

function run(c) {
    const player = { items: c.owned.slice(), books: c.books, data: {} };
    if (c.currentLevel !== null) player.data.current_level = { Value: c.currentLevel };
    const forPlayer = (request) => {
        if (!request || request.PlayFabId !== PLAYER) throw new Error("a call for another player");
    };
    const server = {
        GetUserInventory(r) {
            forPlayer(r);
            return { Inventory: player.items.map((id) => ({ ItemId: id })), VirtualCurrency: { BK: player.books } };
        },
        GetCatalogItems() {
            return {
                Catalog: Object.keys(catalog).map((id) =>
                    catalog[id] === null ? { ItemId: id } : { ItemId: id, VirtualCurrencyPrices: { BK: catalog[id] } }),
            };
        },
        GetUserData(r) {
            forPlayer(r);
            const data = {};
            (r.Keys || []).forEach((k) => { if (k in player.data) data[k] = player.data[k]; });
            return { Data: data };
        },
        SubtractUserVirtualCurrency(r) {
            forPlayer(r);
            if (r.VirtualCurrency !== "BK" || !(r.Amount >= 0) || r.Amount > player.books) throw new Error("refused");
            player.books -= r.Amount;
            return { Balance: player.books };
        },
        GrantItemsToUser(r) {
            forPlayer(r);
            r.ItemIds.forEach((id) => player.items.push(id));
            return { ItemGrantResults: r.ItemIds.map((id) => ({ ItemId: id, Result: true })) };
        },
    };
    const sandbox = { handlers: {}, server, currentPlayerId: PLAYER, log: { info() {}, debug() {}, error() {} } };
    vm.createContext(sandbox);
    vm.runInContext(source, sandbox, { filename: scriptFile });
    const out = {};
    const fn = sandbox.handlers[c.functionName];
    if (typeof fn !== "function") {
        out.Error = { Error: "CloudScriptNotFound", Message: "No function named " + c.functionName + " was found to execute" };
    } else {
        try {
            // Through JSON, as the service hands the function its parameter and takes its result.
            const args = c.args === undefined ? undefined : JSON.parse(JSON.stringify(c.args));
            out.FunctionResult = JSON.parse(JSON.stringify(fn(args, { playerProfile: { PlayerId: PLAYER } })));
        } catch (e) {
            out.Error = { Error: "JavascriptException", Message: e.message };
        }
    }
    out.owned = player.items.slice().sort();
    out.books = player.books;
    return out;
}

process.stdout.write(JSON.stringify(cases.map(run)) + "\n");
