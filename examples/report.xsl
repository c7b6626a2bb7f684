<?xml version="1.0" encoding="UTF-8"?>
<!--
  Example style sheet: turns a KOVA project file into a readable HTML report.
  Use it with System > Documentation > Generate documentation (Ctrl+G) and name an
  output file ending in .html.

  Trace links are stored as positions among all records: the meetings first, then
  the requirements, then the test cases. The "label" template turns such a position
  back into the record's label (a meeting's date, a requirement's heading, a test
  case's title). The records are numbered once, in the variable "index", and each
  position is looked up there by key, so that a report takes time in proportion to
  the project's size.

  Texts of several lines (a problem, a description, an action) keep their line
  breaks: they are shown with the style "white-space: pre-wrap".
-->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:exsl="http://exslt.org/common" xmlns:index="urn:kova:report-index"
                exclude-result-prefixes="exsl index">
  <xsl:output method="html" indent="yes" doctype-public="-//W3C//DTD HTML 4.01//EN"
              doctype-system="http://www.w3.org/TR/html4/strict.dtd"/>

  <xsl:variable name="meeting_count" select="count(/*/meetings/*)"/>
  <xsl:variable name="requirement_count" select="count(/*/requirements/*)"/>

  <!-- Every record under its position in its section (from 1), with the attributes
       its label shows. A project file has one section of each kind; should one come
       twice, each section is numbered on its own and the first one in the file that
       has the record wins, as a path "/*/meetings/*[n]/@date" would pick it. -->
  <xsl:variable name="index_tree">
    <xsl:for-each select="/*/meetings">
      <xsl:for-each select="*"><index:meeting at="{position()}"><xsl:copy-of select="@date"/></index:meeting></xsl:for-each>
    </xsl:for-each>
    <xsl:for-each select="/*/requirements">
      <xsl:for-each select="*"><index:requirement at="{position()}"><xsl:copy-of select="@number|@heading"/></index:requirement></xsl:for-each>
    </xsl:for-each>
    <xsl:for-each select="/*/testcases">
      <xsl:for-each select="*"><index:testcase at="{position()}"><xsl:copy-of select="@title"/></index:testcase></xsl:for-each>
    </xsl:for-each>
  </xsl:variable>
  <xsl:variable name="index" select="exsl:node-set($index_tree)"/>
  <xsl:key name="meeting" match="index:meeting" use="@at"/>
  <xsl:key name="requirement" match="index:requirement" use="@at"/>
  <xsl:key name="testcase" match="index:testcase" use="@at"/>

  <xsl:template name="label">
    <xsl:param name="position"/>
    <!-- key() looks in the document of the context node: the index. -->
    <xsl:for-each select="$index">
      <xsl:choose>
        <xsl:when test="$position &lt; $meeting_count">
          <xsl:text>Meeting of </xsl:text>
          <xsl:value-of select="key('meeting', $position + 1)/@date"/>
        </xsl:when>
        <xsl:when test="$position &lt; $meeting_count + $requirement_count">
          <xsl:text>Requirement </xsl:text>
          <xsl:value-of select="key('requirement', $position - $meeting_count + 1)/@number"/>
          <xsl:text>: </xsl:text>
          <xsl:value-of select="key('requirement', $position - $meeting_count + 1)/@heading"/>
        </xsl:when>
        <xsl:otherwise>
          <xsl:text>Test case: </xsl:text>
          <xsl:value-of select="key('testcase', $position - $meeting_count - $requirement_count + 1)/@title"/>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:for-each>
  </xsl:template>

  <xsl:template match="/">
    <html>
      <head>
        <title>Project report: <xsl:value-of select="/*/project_info/project_details/@name"/></title>
        <style type="text/css">
body { font-family: sans-serif; margin: 2em; }
table { border-collapse: collapse; margin-bottom: 1em; }
th, td { border: 1px solid #999; padding: 0.2em 0.5em; text-align: left; vertical-align: top; }
.lines { white-space: pre-wrap; }
</style>
      </head>
      <body>
        <xsl:apply-templates select="/*/project_info/project_details"/>
        <h2>Requirements</h2>
        <xsl:apply-templates select="/*/requirements/requirement"/>
        <h2>Test cases</h2>
        <xsl:apply-templates select="/*/testcases/testcase"/>
        <h2>Meetings</h2>
        <xsl:apply-templates select="/*/meetings/meeting"/>
        <h2>Trace links</h2>
        <xsl:choose>
          <xsl:when test="/*/links/link">
            <table>
              <tr><th>From</th><th>To</th></tr>
              <xsl:for-each select="/*/links/link">
                <tr>
                  <td><xsl:call-template name="label"><xsl:with-param name="position" select="number(@from)"/></xsl:call-template></td>
                  <td><xsl:call-template name="label"><xsl:with-param name="position" select="number(@to)"/></xsl:call-template></td>
                </tr>
              </xsl:for-each>
            </table>
          </xsl:when>
          <xsl:otherwise><p>No trace links.</p></xsl:otherwise>
        </xsl:choose>
      </body>
    </html>
  </xsl:template>

  <xsl:template match="project_details">
    <h1><xsl:value-of select="@name"/></h1>
    <h2>Problem</h2>
    <p class="lines"><xsl:value-of select="problemdescription"/></p>
    <h2>Solution</h2>
    <p class="lines"><xsl:value-of select="solutiondescription"/></p>
  </xsl:template>

  <xsl:template match="requirement">
    <h3>Requirement <xsl:value-of select="@number"/>: <xsl:value-of select="@heading"/></h3>
    <p class="lines"><xsl:value-of select="description"/></p>
    <xsl:if test="code">
      <p>Source files:</p>
      <ul>
        <xsl:for-each select="code"><li><xsl:value-of select="@filename"/></li></xsl:for-each>
      </ul>
    </xsl:if>
  </xsl:template>

  <xsl:template match="testcase">
    <h3><xsl:value-of select="@title"/></h3>
    <xsl:call-template name="conditions">
      <xsl:with-param name="heading">Pre-conditions</xsl:with-param>
      <xsl:with-param name="list" select="preconditions/condition"/>
    </xsl:call-template>
    <xsl:call-template name="conditions">
      <xsl:with-param name="heading">Steps</xsl:with-param>
      <xsl:with-param name="list" select="steps/condition"/>
    </xsl:call-template>
    <xsl:call-template name="conditions">
      <xsl:with-param name="heading">Post-conditions</xsl:with-param>
      <xsl:with-param name="list" select="postconditions/condition"/>
    </xsl:call-template>
  </xsl:template>

  <xsl:template name="conditions">
    <xsl:param name="heading"/>
    <xsl:param name="list"/>
    <xsl:if test="$list">
      <p><xsl:value-of select="$heading"/>:</p>
      <table>
        <tr><th>Brief</th><th>Description</th><th>Passed</th><th>Comment</th></tr>
        <xsl:for-each select="$list">
          <tr>
            <td><xsl:value-of select="brief"/></td>
            <td class="lines"><xsl:value-of select="description"/></td>
            <td><xsl:choose><xsl:when test="@passed = '1'">yes</xsl:when><xsl:otherwise>no</xsl:otherwise></xsl:choose></td>
            <td class="lines"><xsl:value-of select="comment"/></td>
          </tr>
        </xsl:for-each>
      </table>
    </xsl:if>
  </xsl:template>

  <xsl:template match="meeting">
    <h3>Meeting of <xsl:value-of select="@date"/></h3>
    <p>Present: <xsl:for-each select="present"><xsl:value-of select="@name"/><xsl:if test="position() != last()">, </xsl:if></xsl:for-each></p>
    <xsl:if test="absent">
      <p>Absent: <xsl:for-each select="absent"><xsl:value-of select="@name"/><xsl:if test="position() != last()">, </xsl:if></xsl:for-each></p>
    </xsl:if>
    <xsl:if test="item">
      <table>
        <tr><th>Item</th><th>Action</th><th>Responsible</th><th>Due</th><th>Done</th></tr>
        <xsl:for-each select="item">
          <tr>
            <td class="lines"><xsl:value-of select="description"/></td>
            <td class="lines"><xsl:value-of select="action"/></td>
            <td><xsl:value-of select="@owner"/></td>
            <td><xsl:value-of select="@due"/></td>
            <td><xsl:choose><xsl:when test="@complete = '1'">on <xsl:value-of select="@completion"/></xsl:when><xsl:otherwise>open</xsl:otherwise></xsl:choose></td>
          </tr>
        </xsl:for-each>
      </table>
    </xsl:if>
  </xsl:template>
</xsl:stylesheet>
