-- pandoc filter: docs/user-guide.md as the release's page, USER-GUIDE.html.
--
-- The guide is written for GitHub: its own table of contents links to
-- GitHub's heading anchors (made of the Chinese heading text), and its
-- pictures lie beside it. On the page
--   * the first level-1 heading is the page's title and the text before the
--     guide's own "目录" section its introduction (the template places them
--     around the table of contents pandoc builds from every heading, so a new
--     section shows up in it without anyone editing a list);
--   * the guide's "目录" section is dropped (the built table replaces it);
--   * each heading gets a short ASCII anchor (sec-1, sec-2, ...): old browsers
--     do not reliably match fragments with Chinese characters; links to
--     GitHub's anchors are rewritten to the new ones;
--   * pictures and links to pictures point into the package's images/ folder.
-- A link whose anchor matches no heading is left as it is; the release check
-- finds it.

local toc_heading = '目录'
local picture = { png = true, jpg = true, jpeg = true, gif = true }

local function is_picture(target)
  if target:match('^%a[%w+.-]*:') or target:match('^[/#]') then return false end
  local ext = target:match('%.(%w+)$')
  return ext ~= nil and picture[ext:lower()] == true
end

function Pandoc(doc)
  local title, intro, body = nil, pandoc.List(), pandoc.List()
  local anchors, count = {}, 0
  local in_toc, seen_toc = false, false

  for _, block in ipairs(doc.blocks) do
    if block.t == 'Header' and block.level == 1 and title == nil then
      title = block.content
    elseif block.t == 'Header' and pandoc.utils.stringify(block.content) == toc_heading then
      in_toc, seen_toc = true, true
    elseif in_toc and block.t ~= 'Header' then
      -- the guide's own list of sections: replaced by the built table
    else
      in_toc = false
      if block.t == 'Header' then
        count = count + 1
        local id = 'sec-' .. count
        anchors[block.identifier] = id
        block.identifier = id
      end
      if seen_toc then body:insert(block) else intro:insert(block) end
    end
  end

  if not seen_toc then body, intro = intro, pandoc.List() end

  local function retarget(target)
    local fragment = target:match('^#(.+)$')
    if fragment and anchors[fragment] then return '#' .. anchors[fragment] end
    if is_picture(target) then return 'images/' .. target end
    return target
  end
  local filter = {
    Link = function(el) el.target = retarget(el.target); return el end,
    Image = function(el) el.src = retarget(el.src); return el end,
  }
  body = pandoc.walk_block(pandoc.Div(body), filter).content
  intro = pandoc.walk_block(pandoc.Div(intro), filter).content

  if title ~= nil then doc.meta.title = pandoc.MetaInlines(title) end
  doc.meta.intro = pandoc.MetaBlocks(intro)
  doc.blocks = body
  return doc
end
