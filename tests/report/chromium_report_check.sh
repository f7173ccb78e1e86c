#!/usr/bin/env bash
# The report page as a real browser shows it: the page fetches nothing and
# every picture and log it links to lies where the link says; headless
# Chromium loads the page that the report end-to-end test left (its DOM holds
# the title, the tables and the timeline, and Chromium logs no failed load or
# console message for it) and renders it to a picture that is not blank.
#
#   chromium_report_check.sh PAGE PICTURE DOCS_PICTURE
#
# With LUMO_REPORT_DOCS=1 in the environment the picture is also copied to
# DOCS_PICTURE (docs/report.png, which the user guide shows; kept in git).
set -euo pipefail
page=$1 picture=$2 docs=
if [[ -n ${LUMO_REPORT_DOCS:-} ]]; then docs=$3; fi
fail() { echo "report check failed: $*" >&2; exit 1; }
[[ -s $page ]] || fail "no page at $page (the report end-to-end test writes it)"

# Self-contained: no script, no style or font from elsewhere, no address of
# another machine, and each link resolves beside the page.
for part in '<script' 'url(' '@import' '<link' '<img'; do
  if grep -qiF -- "$part" "$page"; then fail "the page has $part"; fi
done
dir=$(dirname "$page")
while read -r link; do
  [[ -n $link ]] || continue
  case $link in
    *:*|//*) fail "the page links to $link, on another machine" ;;
  esac
  [[ -e $dir/$link ]] || fail "the page links to $link, which is not there"
done < <(grep -oE '(href|src)="[^"]*"' "$page" | sed -E 's/^[^"]*"//; s/"$//' | sort -u)

profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
flags=(--headless --no-sandbox --disable-gpu --disable-quic --no-first-run
       --disable-background-networking --disable-component-update --disable-sync
       --hide-scrollbars --window-size=1200,1300)

dom=$(timeout 300 chromium "${flags[@]}" --user-data-dir="$profile/dom" --enable-logging=stderr \
        --v=0 --dump-dom "file://$page" 2>"$profile/dom.log") ||
  { cat "$profile/dom.log" >&2; fail "Chromium did not load $page"; }
for part in '<title>Oriel辅助日报 ' '<table id="totals">' '<table id="tasks">' \
            '<table id="giveups">' '<table id="resources">' '<svg' 'class="band"' \
            '../snapshots/'; do
  grep -qF -- "$part" <<<"$dom" || fail "the page's DOM has no $part"
done
# What the page itself may cause: a resource it could not load, a console
# message (it has no script, so any is an error).
if grep -E 'net::ERR_|Failed to load|CONSOLE\(' "$profile/dom.log" >&2; then
  fail "Chromium reported errors for $page"
fi

# Now and then Chromium takes its picture before every tile is drawn: the
# page is rendered until two pictures agree.
render() {
  rm -rf "$profile/shot" && mkdir "$profile/shot"
  timeout 300 chromium "${flags[@]}" --user-data-dir="$profile/shot" --screenshot="$1" \
    "file://$page" >"$profile/shot.log" 2>&1 && [[ -s $1 ]] ||
    { cat "$profile/shot.log" >&2; fail "Chromium did not render $page"; }
}
render "$profile/render-0.png"
for ((i = 1; ; i++)); do
  render "$profile/render-$i.png"
  cmp -s "$profile/render-$((i - 1)).png" "$profile/render-$i.png" && break
  ((i < 6)) || fail "Chromium renders $page differently each time"
done
cp "$profile/render-$i.png" "$picture"
colours=$(identify -format '%k' "$picture")
((colours > 16)) || fail "the picture of $page has $colours colours: it is blank"
if [[ -n $docs ]]; then cp "$picture" "$docs"; fi
echo "report page: $page rendered to $picture ($colours colours)"
