/*
 * Serves small HTML pages, four browser games and a help text, chosen by the ending of the
 * requested path. GmPage builds each page through one shared frame, which joins a title, a line of
 * instructions, the page's markup and its script. Markup and script are written apart but depend
 * on each other: the scripts find their elements by the ids f, s, t and k, and the markup's
 * buttons call script functions by name. A path that matches no page gets a short text and 404.
 */
#include "GmPages.h"

#include <cstring>

namespace demo {
namespace {

// One page frame for the help window's page area (400 x 290): a dark face, a title, a line of how to
// play and the game's own body and script.
std::string Page(const char* title, const char* how, const char* body, const char* script) {
    // The leading std::string makes the whole chain string concatenation, as two plain literals
    // cannot be added. The parts go in unescaped, so they must already be valid HTML or script.
    // The script stands after the body because it looks up its elements as soon as it runs.
    return std::string("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>") + title +
           "</title><style>body{margin:0;padding:6px 8px;background:#1c2230;color:#e8e4d8;font:12px sans-serif;overflow:hidden}"
           "h1{margin:0 0 2px;font-size:16px;color:#f0c850}p{margin:0 0 6px}"
           "button{font:12px sans-serif;padding:2px 8px;margin:2px}"
           "td{width:34px;height:34px;text-align:center;border:1px solid #8a8070;font-size:18px}"
           "input{width:26px;font-size:16px;text-align:center}</style></head><body><h1>" +
           title + "</h1><p>" + how + "</p>" + body + "<script>" + script + "</script></body></html>\n";
}

// Curve ball: a ball runs about the field; each click on it is a point, and it runs faster.
const char kCurveBall[] =
    "var c=document.getElementById('f'),g=c.getContext('2d'),x=60,y=60,dx=2,dy=1.5,r=14,s=0;"
    "function d(){x+=dx;y+=dy;if(x<r||x>c.width-r)dx=-dx;if(y<r||y>c.height-r)dy=-dy;"
    "g.fillStyle='#26304a';g.fillRect(0,0,c.width,c.height);g.fillStyle='#f0c850';g.beginPath();"
    "g.arc(x,y,r,0,7);g.fill();requestAnimationFrame(d)}"
    "c.onclick=function(e){var b=c.getBoundingClientRect(),px=e.clientX-b.left,py=e.clientY-b.top;"
    "if((px-x)*(px-x)+(py-y)*(py-y)<=r*r*2){s++;dx*=1.15;dy*=1.15;"
    "document.getElementById('s').textContent='Points: '+s}};d();";

// Blocks: a block falls down its column; the arrow keys or the buttons move it, and a full row goes.
const char kBlocks[] =
    "var W=8,H=10,z=18,b=[],p={x:3,y:0},s=0,c=document.getElementById('f'),g=c.getContext('2d');"
    "for(var i=0;i<H;i++)b.push(new Array(W).fill(0));"
    "function free(x,y){return x>=0&&x<W&&y<H&&!b[y][x]}"
    "function move(m){if(free(p.x+m,p.y))p.x+=m;draw()}"
    "function tick(){if(free(p.x,p.y+1)){p.y++}else{b[p.y][p.x]=1;"
    "for(var y=H-1;y>=0;y--)if(b[y].every(function(v){return v})){b.splice(y,1);b.unshift(new Array(W).fill(0));s++;y++}"
    "document.getElementById('s').textContent='Rows: '+s;p={x:3,y:0};"
    "if(!free(p.x,p.y)){for(var k=0;k<H;k++)b[k].fill(0)}}draw()}"
    "function draw(){g.fillStyle='#26304a';g.fillRect(0,0,W*z,H*z);g.fillStyle='#7ab0e0';"
    "for(var y=0;y<H;y++)for(var x=0;x<W;x++)if(b[y][x])g.fillRect(x*z+1,y*z+1,z-2,z-2);"
    "g.fillStyle='#f0c850';g.fillRect(p.x*z+1,p.y*z+1,z-2,z-2)}"
    "document.onkeydown=function(e){if(e.key=='ArrowLeft')move(-1);if(e.key=='ArrowRight')move(1);"
    "if(e.key=='ArrowDown')tick()};setInterval(tick,600);draw();";

// Sudoku of four: every row, column and square holds 1 to 4 once.
const char kSudoku[] =
    "var q='1..4..3.2..3.4..',t=document.getElementById('t');"
    "for(var r=0;r<4;r++){var row=t.insertRow();for(var k=0;k<4;k++){var d=row.insertCell(),v=q[r*4+k];"
    "if(v=='.'){var i=document.createElement('input');i.maxLength=1;d.appendChild(i)}else d.textContent=v}}"
    "document.getElementById('k').onclick=function(){var v=[];for(var r=0;r<4;r++)for(var k=0;k<4;k++){"
    "var d=t.rows[r].cells[k],i=d.firstChild;v.push(i&&i.value!==undefined?i.value:d.textContent)}"
    "var ok=true;for(var n=0;n<4;n++){var a={},b={},c={};for(var m=0;m<4;m++){a[v[n*4+m]]=1;b[v[m*4+n]]=1;"
    "c[v[(Math.floor(n/2)*2+Math.floor(m/2))*4+(n%2)*2+m%2]]=1}"
    "ok=ok&&['1','2','3','4'].every(function(x){return a[x]&&b[x]&&c[x]})}"
    "document.getElementById('s').textContent=ok?'Solved!':'Not yet: each row, column and square holds 1 to 4.'};";

// Zookeeper: eight cards, four pairs of animals; two turned alike stay open.
const char kZookeeper[] =
    "var a=['Lion','Bear','Owl','Fox','Lion','Bear','Owl','Fox'].sort(function(){return Math.random()-0.5}),"
    "open=[],done=0,tries=0,t=document.getElementById('t');"
    "for(var r=0;r<2;r++){var row=t.insertRow();for(var k=0;k<4;k++){var d=row.insertCell();d.style.width='70px';"
    "d.textContent='?';d.dataset.i=r*4+k;d.onclick=turn}}"
    "function turn(){var d=this;if(d.textContent!='?'||open.length==2)return;d.textContent=a[d.dataset.i];open.push(d);"
    "if(open.length==2){tries++;if(open[0].textContent==open[1].textContent){done++;open=[]}"
    "else setTimeout(function(){open.forEach(function(o){o.textContent='?'});open=[]},700)}"
    "document.getElementById('s').textContent=done==4?'All pairs found in '+tries+' tries!':'Tries: '+tries}";

// The length is checked first: for a text shorter than the ending, the subtraction would wrap to a
// huge position and compare would throw. The match is case-sensitive.
bool EndsWith(const std::string& text, const char* end) {
    const size_t n = std::strlen(end);
    return text.size() >= n && text.compare(text.size() - n, n, end) == 0;
}

}  // namespace

// Returns the HTTP status and sets the body in every case; in the last branch the comma expression
// assigns the text first and then yields 404. The pages are static locals, so all five are built
// on the first call, whichever is asked for, and later calls copy the finished text.
int GmPage(const std::string& path, std::string& body) {
    // The script reads the field's size from the canvas, so the size can change here alone. A
    // click counts within r * r * 2 = 392 of squared distance, about 20 pixels for a ball of
    // radius 14. Each hit multiplies the speed by 1.15, so dx goes from 2 to 2.3.
    static const std::string curveBall =
        Page("Curve Ball", "Click the ball as it runs: each hit is a point, and it runs faster.",
             "<canvas id=\"f\" width=\"380\" height=\"190\"></canvas><p id=\"s\">Points: 0</p>", kCurveBall);
    // The canvas must match the script's grid: 8 columns of 18 pixels make 144, 10 rows make 180.
    // The buttons need move and tick to stay global functions. When a full row is cut out, an
    // empty one enters at the top and the same index is checked again, since the rows above have
    // moved down. If the starting cell is taken, the field is emptied and play goes on.
    static const std::string blocks =
        Page("Blocks", "Left and right move the falling block, down drops it: a full row goes.",
             "<canvas id=\"f\" width=\"144\" height=\"180\" style=\"float:left;margin-right:10px\"></canvas>"
             "<p id=\"s\">Rows: 0</p><button onclick=\"move(-1)\">Left</button><button onclick=\"tick()\">Down</button>"
             "<button onclick=\"move(1)\">Right</button>",
             kBlocks);
    // The script fills the empty table from a 16 character string in which a dot is an input cell.
    // The check collects the values of each row, column and square and asks for 1 to 4 in each;
    // with four cells, finding all four values rules out a repeat. Square n = 1 covers cells 2, 3,
    // 6 and 7, the upper right.
    static const std::string sudoku =
        Page("Sudoku", "Fill the empty cells with 1 to 4: every row, column and square holds each once.",
             "<table id=\"t\"></table><p><button id=\"k\">Check</button></p><p id=\"s\"></p>", kSudoku);
    // A card showing anything but a question mark counts as turned. While two unlike cards are
    // open, further clicks are ignored until the 700 ms timer turns both back. The end is reached
    // at four pairs, a number tied to the eight names in the script.
    static const std::string zookeeper =
        Page("Zookeeper", "Turn two cards: a pair of the same animal stays open. Find all four pairs.",
             "<table id=\"t\"></table><p id=\"s\">Tries: 0</p>", kZookeeper);
    // This page has no script, so the frame gets an empty one.
    static const std::string help =
        Page("Help", "Questions often asked in the demo world.",
             "<p><b>Where do I start?</b> The merchant right of the start point sells the first blade; its quest row "
             "gives the first quest.</p><p><b>How do I get home?</b> The town scroll in the bags (double-click it) "
             "takes you to the start point.</p><p><b>I died.</b> The revive window's button raises you in town.</p>",
             "");
    // Only the ending is compared, so whatever stands before it does not matter, but anything
    // after it, such as a query, would prevent the match. The .swf paths are answered with HTML
    // too. Zookeeper is listed twice because its brackets may arrive plain or percent-encoded.
    if (EndsWith(path, "/mobile/flashgame/game/curveball.swf")) body = curveBall;
    else if (EndsWith(path, "/mobile/flashgame/game/Tetris.swf")) body = blocks;
    else if (EndsWith(path, "/mobile/flashgame/game/sudoku.swf")) body = sudoku;
    else if (EndsWith(path, "/mobile/flashgame/game/zookeeper[1].swf") ||
             EndsWith(path, "/mobile/flashgame/game/zookeeper%5B1%5D.swf"))
        body = zookeeper;
    else if (EndsWith(path, "/customboard/faq_list.asp")) body = help;
    else return body = "not here", 404;
    return 200;
}

}  // namespace demo
